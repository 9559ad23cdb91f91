/*
 * Paints a rounded rectangle with diagonal stripes. Each setter ignores an unchanged value,
 * otherwise stores it, schedules a repaint and emits the one signal all properties share.
 */
#include "room_stripes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

RoomStripes::RoomStripes(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void RoomStripes::setBackground(const QColor& c) {
  if (background_ == c) return;
  background_ = c;
  update();
  Q_EMIT changed();
}

void RoomStripes::setStripe(const QColor& c) {
  if (stripe_ == c) return;
  stripe_ = c;
  update();
  Q_EMIT changed();
}

void RoomStripes::setStripeWidth(qreal w) {
  if (qFuzzyCompare(stripeWidth_, w)) return;
  stripeWidth_ = w;
  update();
  Q_EMIT changed();
}

void RoomStripes::setRadius(qreal r) {
  if (qFuzzyCompare(radius_, r)) return;
  radius_ = r;
  update();
  Q_EMIT changed();
}

void RoomStripes::paint(QPainter* painter) {
  const qreal w = width();
  const qreal h = height();
  painter->setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(0, 0, w, h), radius_, radius_);
  painter->setClipPath(clip);
  painter->fillRect(QRectF(0, 0, w, h), background_);
  // A zero width would make the step below zero and the loop endless.
  if (stripeWidth_ <= 0) return;
  painter->setPen(QPen(stripe_, stripeWidth_, Qt::SolidLine, Qt::FlatCap));
  // The step is measured along the top edge, hence the root of two: width 8 gives about 22.6
  // there, which is 16 across the stripes, 8 painted and 8 left bare.
  const qreal step = stripeWidth_ * 2 * std::sqrt(2.0);
  for (qreal x = -h; x < w + h; x += step) painter->drawLine(QPointF(x, 0), QPointF(x + h, h));
}
