/*
 * Draws the tick as a single stroke through unit points scaled to the item, and repaints when the
 * colour changes.
 */
#include "ui/widgets/check_mark.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/control_style.h"

MwCheckMark::MwCheckMark(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void MwCheckMark::setColor(const QColor& c) {
  if (color_ == c) return;
  color_ = c;
  update();
  Q_EMIT changed();
}

void MwCheckMark::paint(QPainter* painter) {
  // The shorter side sets the scale, so the mark keeps its proportions in an item that is not
  // square.
  const double size = std::min(width(), height());
  const auto points = mw::ui::checkMarkPoints();
  QPainterPath path(points[0] * size);
  for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i] * size);
  // The stroke grows with the mark: a size of 20 gives a pen 2.6 wide.
  QPen pen(color_, 0.13 * size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter->setRenderHint(QPainter::Antialiasing);
  painter->strokePath(path, pen);
}
