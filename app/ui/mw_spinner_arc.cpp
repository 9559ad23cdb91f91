/*
 * Paints a three-quarter arc over an optional full ring. Each setter skips equal values, then
 * schedules a repaint and notifies bindings; paint() reads the stored values.
 */
#include "ui/mw_spinner_arc.h"

#include <QPainter>

MwSpinnerArc::MwSpinnerArc(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void MwSpinnerArc::setColor(const QColor& c) {
  if (color_ == c) return;
  color_ = c;
  update();
  Q_EMIT changed();
}

void MwSpinnerArc::setTrackColor(const QColor& c) {
  if (track_ == c) return;
  track_ = c;
  update();
  Q_EMIT changed();
}

void MwSpinnerArc::setStrokeWidth(double w) {
  if (stroke_ == w) return;
  stroke_ = w;
  update();
  Q_EMIT changed();
}

void MwSpinnerArc::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  // A pen is centred on its path, so half the stroke would fall outside the item. Size 20 with
  // stroke 2 gives an 18-wide rectangle at 1.
  const double inset = stroke_ / 2;
  const QRectF r(inset, inset, width() - stroke_, height() - stroke_);
  if (track_.alpha() > 0) {
    painter->setPen(QPen(track_, stroke_));
    painter->drawEllipse(r);
  }
  QPen pen(color_, stroke_);
  pen.setCapStyle(Qt::RoundCap);
  painter->setPen(pen);
  // Angles are in sixteenths of a degree. Starting at 90, the top, a span of -270 runs clockwise
  // and ends at the left.
  painter->drawArc(r, 90 * 16, -270 * 16);
}
