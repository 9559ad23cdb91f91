#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace mw::gaming {

// How many equal columns of at least `minTile` (with `gap` between) fit in
// `width`; at least one.
int autoGridColumns(double width, double minTile, double gap);

}  // namespace mw::gaming

// The small rule the gaming views lay out with: the column count of a grid
// of tiles.
class GamingViews : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static GamingViews* create(QQmlEngine*, QJSEngine*) { return new GamingViews(); }

  Q_INVOKABLE int gridColumns(double width, double minTile, double gap) const {
    return mw::gaming::autoGridColumns(width, minTile, gap);
  }

 private:
  explicit GamingViews(QObject* parent = nullptr) : QObject(parent) {}
};
