#include "ui/widgets/action_wrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/mw_theme.h"
#include "ui/widgets/flex_wrap_layout.h"

ActionWrap::ActionWrap(QQuickItem* parent) : QQuickItem(parent) {
  connect(MwTheme::instance(), &MwTheme::changed, this, &QQuickItem::polish);
  connect(this, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void ActionWrap::setSpacing(double spacing) {
  if (spacing_ == spacing) return;
  spacing_ = spacing;
  Q_EMIT spacingChanged();
  polish();
}

void ActionWrap::itemChange(ItemChange change, const ItemChangeData& value) {
  if (change == ItemChildAddedChange && value.item != nullptr) {
    connect(value.item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(value.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(value.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    polish();
  } else if (change == ItemChildRemovedChange && value.item != nullptr) {
    disconnect(value.item, nullptr, this, nullptr);
    polish();
  }
  QQuickItem::itemChange(change, value);
}

void ActionWrap::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.width() != oldGeometry.width()) polish();
}

namespace {

// Buttons sit on whole pixels: a border that straddles a pixel at the row's
// end edge is cut by the clip of a scrolling dialog body.
double onPixels(double length) {
  return std::ceil(length);
}

}  // namespace

void ActionWrap::updatePolish() {
  std::vector<QQuickItem*> items;
  std::vector<mw::ui::flexwrap::Item> specs;
  for (QQuickItem* child : childItems()) {
    // While the row itself is hidden every child reads as hidden: lay them
    // all out, so the row is right the moment it shows.
    if (!child->isVisible() && isVisible()) continue;
    items.push_back(child);
    specs.push_back({0, onPixels(child->implicitWidth())});
  }
  const bool bounded = widthValid();
  const double w = bounded ? std::floor(width()) : std::numeric_limits<double>::infinity();
  const bool rtl = MwTheme::instance()->rtl();
  double y = 0, widest = 0;
  const auto lines = mw::ui::flexwrap::layoutLines(specs, w, spacing_);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    double lineWidth = 0, lineHeight = 0;
    for (std::size_t i = 0; i < lines[l].items.size(); ++i) {
      QQuickItem* item = items[lines[l].items[i]];
      lineWidth += onPixels(item->implicitWidth()) + (i > 0 ? spacing_ : 0);
      lineHeight = std::max(lineHeight, onPixels(item->implicitHeight()));
    }
    widest = std::max(widest, lineWidth);
    const double rowWidth = bounded ? w : lineWidth;
    // End alignment: the line's end edge meets the row's end edge.
    double cursor = rtl ? 0 : rowWidth - lineWidth;
    std::vector<QQuickItem*> order;
    for (int index : lines[l].items) order.push_back(items[index]);
    if (rtl) std::reverse(order.begin(), order.end());
    for (QQuickItem* item : order) {
      const double iw = onPixels(item->implicitWidth()), ih = onPixels(item->implicitHeight());
      item->setSize({iw, ih});
      item->setPosition({cursor, y + std::floor((lineHeight - ih) / 2)});
      cursor += iw + spacing_;
    }
    y += lineHeight + (l + 1 < lines.size() ? spacing_ : 0);
  }
  setImplicitSize(widest, y);
}
