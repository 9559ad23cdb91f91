#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QSizeF>

namespace mw::ui {
// The outline a dashed border strokes: the box's rounded rectangle moved half
// a pixel inwards, so the 1 px stroke lies inside the box.
QPainterPath dashedOutlinePath(QSizeF box, double radius);
}  // namespace mw::ui

// The dashed rounded outline drawn over a DashedBorder's child: 1 px, dashes
// of 4 with gaps of 3, from the outline's start point.
class DashedOutline : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)

 public:
  explicit DashedOutline(QQuickItem* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  double radius() const { return radius_; }
  void setRadius(double r);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void changed();

 private:
  QColor color_ = Qt::black;
  double radius_ = 0;
};
