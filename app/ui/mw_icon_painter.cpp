/*
 * Renders an icon's SVG into an image in device pixels, tints it and draws that image on later
 * paints until the icon, colour or size changes. Mirroring happens only while drawing, so a change
 * of direction repaints from the same cache.
 */
#include "ui/mw_icon_painter.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <cmath>

#include "ui/mw_icons.h"

MwIconPainter::MwIconPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &QQuickItem::widthChanged, this, &MwIconPainter::invalidate);
  connect(this, &QQuickItem::heightChanged, this, &MwIconPainter::invalidate);
}

void MwIconPainter::setIcon(const QString& icon) {
  if (icon_ == icon) return;
  icon_ = icon;
  invalidate();
  Q_EMIT changed();
}

void MwIconPainter::setColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  invalidate();
  Q_EMIT changed();
}

void MwIconPainter::setRtl(bool rtl) {
  if (rtl_ == rtl) return;
  rtl_ = rtl;
  update();
  Q_EMIT changed();
}

bool MwIconPainter::mirrored() const {
  const auto icon = mw::ui::iconFromName(icon_);
  return rtl_ && icon && mw::ui::iconDirectional(*icon);
}

void MwIconPainter::invalidate() {
  cache_ = QImage();
  update();
}

void MwIconPainter::paint(QPainter* painter) {
  const auto icon = mw::ui::iconFromName(icon_);
  if (!icon || width() <= 0 || height() <= 0) return;
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels(static_cast<int>(std::ceil(width() * dpr)),
                     static_cast<int>(std::ceil(height() * dpr)));
  // A cleared cache has size 0 x 0 and never matches. Comparing device pixels also catches a new
  // pixel ratio, which invalidate() is not told of: a 20 wide item needs 20 pixels at 1.0 but 25
  // at 1.25.
  if (cache_.size() != pixels) {
    cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    cache_.fill(Qt::transparent);
    QPainter p(&cache_);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(mw::ui::iconSvg(*icon).toUtf8()).render(&p, QRectF(QPointF(0, 0), pixels));
    // Every stroke takes the one colour, whatever the drawing's own.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn keeps the alpha already drawn and replaces only the colour, so antialiased edges
    // stay soft.
    p.fillRect(cache_.rect(), color_);
  }
  painter->save();
  if (mirrored()) {
    // Together these map x to width - x: in a 24 wide item, 5 lands on 19.
    painter->translate(width(), 0);
    painter->scale(-1, 1);
  }
  painter->drawImage(QRectF(0, 0, width(), height()), cache_);
  painter->restore();
}
