/*
 * Fits a card's content to the card and reports through layoutChanged whatever may alter the
 * card's place in its line: its flex, its minimum width, children coming or going, and a child's
 * implicit height. Size changes run the other way: geometryChange and setStretched only refit the
 * children and stay silent, so a layout that sets sizes does not trigger itself.
 */
#include "ui/widgets/flex_item.h"

#include <algorithm>

FlexItem::FlexItem(QQuickItem* parent) : QQuickItem(parent) {}

void FlexItem::setFlex(double flex) {
  if (flex_ == flex) return;
  flex_ = flex;
  Q_EMIT layoutChanged();
}

void FlexItem::setMinWidth(double width) {
  if (minWidth_ == width) return;
  minWidth_ = width;
  Q_EMIT layoutChanged();
}

double FlexItem::contentHeight() const {
  double h = 0;
  for (QQuickItem* child : childItems()) {
    const double ih = child->implicitHeight();
    // Children all sit at the origin, so the tallest counts, not the sum: 40 and 60 give 60. No
    // children give 0.
    h = std::max(h, ih > 0 ? ih : child->height());
  }
  return h;
}

void FlexItem::setStretched(bool stretched) {
  if (stretched_ == stretched) return;
  stretched_ = stretched;
  fitContent();
}

void FlexItem::fitContent() {
  for (QQuickItem* child : childItems()) {
    child->setPosition({0, 0});
    child->setWidth(width());
    if (stretched_) {
      child->setHeight(height());
    } else {
      child->resetHeight();
    }
  }
}

void FlexItem::itemChange(ItemChange change, const ItemChangeData& value) {
  if (change == ItemChildAddedChange && value.item != nullptr) {
    connect(value.item, &QQuickItem::implicitHeightChanged, this, &FlexItem::layoutChanged);
    fitContent();
    Q_EMIT layoutChanged();
  } else if (change == ItemChildRemovedChange && value.item != nullptr) {
    disconnect(value.item, nullptr, this, nullptr);
    Q_EMIT layoutChanged();
  }
  QQuickItem::itemChange(change, value);
}

void FlexItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  // A mere move needs no refit, because child positions are relative to the card.
  if (newGeometry.size() != oldGeometry.size()) fitContent();
}
