#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QQuickItem>

#include <limits>

// One line of cards at fixed widths, every child as tall as the tallest,
// 20 px apart, mirrored in right-to-left text. Without a width of its own the
// row is exactly as wide as its widths and gaps. Its height is its content's:
// a height a layout assigns (a ColumnLayout gives the implicit height, 0
// before the first pass) never caps it; `maximumHeight`, set by the parent,
// does.
class StretchRow : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QList<qreal> widths READ widths WRITE setWidths NOTIFY widthsChanged)
  Q_PROPERTY(
      qreal maximumHeight READ maximumHeight WRITE setMaximumHeight NOTIFY maximumHeightChanged)

 public:
  explicit StretchRow(QQuickItem* parent = nullptr);

  QList<qreal> widths() const { return widths_; }
  void setWidths(const QList<qreal>& widths);
  // Infinite (no cap) unless set.
  qreal maximumHeight() const { return maximumHeight_; }
  void setMaximumHeight(qreal height);

 Q_SIGNALS:
  void widthsChanged();
  void maximumHeightChanged();

 protected:
  void updatePolish() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  QList<qreal> widths_;
  qreal maximumHeight_ = std::numeric_limits<qreal>::infinity();
  bool laying_ = false;
};
