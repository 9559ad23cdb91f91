#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QQuickWindow>

class QQmlEngine;
class QJSEngine;

namespace mw::gaming {

// How many equal columns of at least `minTile` (with `gap` between) fit in
// `width`; at least one.
int autoGridColumns(double width, double minTile, double gap);

}  // namespace mw::gaming

// The small rules the gaming views lay out with: the column count of a grid
// of tiles; the colour of the one part of Qt Quick's file dialog that its
// palette does not reach.
class GamingViews : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static GamingViews* create(QQmlEngine*, QJSEngine*) { return new GamingViews(); }

  Q_INVOKABLE int gridColumns(double width, double minTile, double gap) const {
    return mw::gaming::autoGridColumns(width, minTile, gap);
  }
  // Qt Quick's file dialog in `window` fills its folder path's box white
  // whatever its palette, under the palette's text colour: the box takes
  // `fill`. Nothing while no such dialog is open.
  Q_INVOKABLE void fillFolderPath(QQuickWindow* window, const QColor& fill) const;

 private:
  explicit GamingViews(QObject* parent = nullptr) : QObject(parent) {}
};
