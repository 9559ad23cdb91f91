#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

#include "ui/mw_palette.h"

class QQmlEngine;
class QJSEngine;

// The small rules the gaming views lay out with: `GamingViews.toneColor(
// MwTheme.pal, "amber")` for the tone names the view-models give, and the
// column count of a grid of tiles.
class GamingViews : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static GamingViews* create(QQmlEngine*, QJSEngine*) { return new GamingViews(); }

  Q_INVOKABLE QColor toneColor(const MwPalette& pal, const QString& tone) const;
  Q_INVOKABLE int gridColumns(double width, double minTile, double gap) const;

 private:
  explicit GamingViews(QObject* parent = nullptr) : QObject(parent) {}
};
