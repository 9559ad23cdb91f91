#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>

// Draws one caption glyph of the title bar: 1-unit strokes in a 10 by 10
// square, scaled to the item's size (10 by 10 in the bar).
class GlyphPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Glyph glyph READ glyph WRITE setGlyph NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

 public:
  enum class Glyph { Minimize, Maximize, Restore, Close };
  Q_ENUM(Glyph)

  explicit GlyphPainter(QQuickItem* parent = nullptr);

  Glyph glyph() const { return glyph_; }
  void setGlyph(Glyph glyph);
  QColor color() const { return color_; }
  void setColor(const QColor& color);

  // The strokes of a glyph in its 10 by 10 square.
  static QPainterPath path(Glyph glyph);

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void changed();

 private:
  Glyph glyph_ = Glyph::Minimize;
  QColor color_ = Qt::black;
};
