/*
 * Declares a Qt Quick item that keeps its rendered icon between paints. Its properties share one
 * changed signal, so a binding to the computed mirrored value is evaluated again when the icon or
 * the direction changes.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

// Paints one icon in one colour, flipped for directional icons in
// right-to-left text. MwIcon.qml wraps it.
class MwIconPainter : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(bool rtl READ rtl WRITE setRtl NOTIFY changed)
  Q_PROPERTY(bool mirrored READ mirrored NOTIFY changed)

 public:
  explicit MwIconPainter(QQuickItem* parent = nullptr);

  QString icon() const { return icon_; }
  void setIcon(const QString& icon);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  bool rtl() const { return rtl_; }
  void setRtl(bool rtl);
  bool mirrored() const;

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void changed();

 private:
  void invalidate();
  QString icon_;
  QColor color_ = Qt::black;
  bool rtl_ = false;
  // Tinted but not mirrored, in device pixels; null until the next paint renders it.
  QImage cache_;
};
