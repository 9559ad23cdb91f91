#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

// One card of a FlexWrap. Its content fills its width (and, inside a
// stretched line, its height); its implicit height is that of its content.
class FlexItem : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double flex READ flex WRITE setFlex NOTIFY layoutChanged)
  Q_PROPERTY(double minWidth READ minWidth WRITE setMinWidth NOTIFY layoutChanged)

 public:
  explicit FlexItem(QQuickItem* parent = nullptr);

  double flex() const { return flex_; }
  void setFlex(double flex);
  double minWidth() const { return minWidth_; }
  void setMinWidth(double width);

  // Height of the content when laid out at the item's present width.
  double contentHeight() const;
  // Whether the content is stretched to the item's height.
  void setStretched(bool stretched);

 Q_SIGNALS:
  void layoutChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void fitContent();

  double flex_ = 0;
  double minWidth_ = 0;
  bool stretched_ = false;
};
