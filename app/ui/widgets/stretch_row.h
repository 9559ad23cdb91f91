#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QQuickItem>

// One line of cards at fixed widths, every child as tall as the tallest,
// 20 px apart, mirrored in right-to-left text. Without a width of its own the
// row is exactly as wide as its widths and gaps; a height of its own caps the
// shared height.
class StretchRow : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QList<qreal> widths READ widths WRITE setWidths NOTIFY widthsChanged)

 public:
  explicit StretchRow(QQuickItem* parent = nullptr);

  QList<qreal> widths() const { return widths_; }
  void setWidths(const QList<qreal>& widths);

 Q_SIGNALS:
  void widthsChanged();

 protected:
  void updatePolish() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  QList<qreal> widths_;
  bool laying_ = false;
};
