#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQmlEngine;
class QJSEngine;

// The small rule the gaming views lay out with: the column count of a grid
// of tiles.
class GamingViews : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static GamingViews* create(QQmlEngine*, QJSEngine*) { return new GamingViews(); }

  Q_INVOKABLE int gridColumns(double width, double minTile, double gap) const;

 private:
  explicit GamingViews(QObject* parent = nullptr) : QObject(parent) {}
};
