#include "ui/widgets/dashed_outline.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace mw::ui {

QPainterPath dashedOutlinePath(QSizeF box, double radius) {
  QPainterPath path;
  const double w = box.width() - 1, h = box.height() - 1;
  if (!(w > 0) || !(h > 0)) return path;
  // A radius beyond half the shorter side would fold the corners over.
  const double r = std::clamp(std::isfinite(radius) ? radius : 0.0, 0.0, std::min(w, h) / 2);
  path.addRoundedRect(QRectF(0.5, 0.5, w, h), r, r);
  return path;
}

}  // namespace mw::ui

DashedOutline::DashedOutline(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void DashedOutline::setColor(const QColor& c) {
  if (color_ == c) return;
  color_ = c;
  update();
  Q_EMIT changed();
}

void DashedOutline::setRadius(double r) {
  if (radius_ == r) return;
  radius_ = r;
  update();
  Q_EMIT changed();
}

void DashedOutline::paint(QPainter* painter) {
  QPen pen(color_, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
  // Dash lengths are in units of the pen width, which is 1.
  pen.setDashPattern({4, 3});
  painter->setRenderHint(QPainter::Antialiasing);
  painter->strokePath(mw::ui::dashedOutlinePath(size(), radius_), pen);
}
