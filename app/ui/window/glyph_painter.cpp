/*
 * Keeps a glyph and a colour, and strokes the glyph's outline when the scene graph asks for a
 * repaint. The setters request that repaint and emit the shared signal on a real change alone, so
 * a binding that writes the same value costs nothing.
 */
#include "glyph_painter.h"

#include <QPainter>
#include <QPen>

GlyphPainter::GlyphPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void GlyphPainter::setGlyph(Glyph glyph) {
  if (glyph_ == glyph) return;
  glyph_ = glyph;
  update();
  Q_EMIT changed();
}

void GlyphPainter::setColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  update();
  Q_EMIT changed();
}

QPainterPath GlyphPainter::path(Glyph glyph) {
  QPainterPath p;
  switch (glyph) {
    case Glyph::Minimize:
      // Centred on 5.5, the 1-unit stroke covers 5 to 6, a whole pixel row at 10 by 10.
      p.moveTo(0, 5.5);
      p.lineTo(10, 5.5);
      break;
    case Glyph::Maximize:
      p.addRoundedRect(QRectF(QPointF(0.5, 0.5), QPointF(9.5, 9.5)), 1.5, 1.5);
      break;
    case Glyph::Restore:
      // The back outline starts on the front window's top edge and ends on its right edge, because
      // nothing is filled that could hide lines crossing the front.
      p.addRoundedRect(QRectF(QPointF(0.5, 2.5), QPointF(7.5, 9.5)), 1.2, 1.2);
      // The window behind, its corners rounded the same way.
      p.moveTo(2.5, 2.5);
      p.lineTo(2.5, 1.7);
      p.quadTo(2.5, 0.5, 3.7, 0.5);
      p.lineTo(8.3, 0.5);
      p.quadTo(9.5, 0.5, 9.5, 1.7);
      p.lineTo(9.5, 6.3);
      p.quadTo(9.5, 7.5, 8.3, 7.5);
      p.lineTo(7.5, 7.5);
      break;
    case Glyph::Close:
      p.moveTo(0, 0);
      p.lineTo(10, 10);
      p.moveTo(10, 0);
      p.lineTo(0, 10);
      break;
  }
  return p;
}

void GlyphPainter::paint(QPainter* painter) {
  if (width() <= 0 || height() <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  // The pen scales too: a 20 by 20 item gets strokes 2 wide.
  painter->scale(width() / 10.0, height() / 10.0);
  QPen pen(color_, 1.0);
  pen.setCapStyle(Qt::FlatCap);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawPath(path(glyph_));
}
