/*
 * Arranges cards in one deferred pass. Property setters, theme, visibility, child and width
 * changes just call polish(), which Qt Quick merges into a single updatePolish before the next
 * frame. That pass collects the cards, has layoutLines break them into lines, measures each card
 * at its final width, and then places the line. It publishes the outcome as the implicit size and
 * lineCount.
 */
#include "ui/widgets/flex_wrap.h"

#include <limits>

#include "ui/mw_theme.h"
#include "ui/widgets/flex_item.h"
#include "ui/widgets/flex_wrap_layout.h"
#include "ui/widgets/stretch_row_layout.h"

FlexWrap::FlexWrap(QQuickItem* parent) : QQuickItem(parent) {
  // The pass reads the text direction from the theme, so a theme change can mirror the lines.
  connect(MwTheme::instance(), &MwTheme::changed, this, &QQuickItem::polish);
  connect(this, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void FlexWrap::setGap(double gap) {
  if (gap_ == gap) return;
  gap_ = gap;
  Q_EMIT gapChanged();
  polish();
}

void FlexWrap::setTopAligned(bool top) {
  if (topAligned_ == top) return;
  topAligned_ = top;
  Q_EMIT topAlignedChanged();
  polish();
}

void FlexWrap::itemChange(ItemChange change, const ItemChangeData& value) {
  if (change == ItemChildAddedChange) {
    if (auto* item = qobject_cast<FlexItem*>(value.item)) {
      connect(item, &FlexItem::layoutChanged, this, &QQuickItem::polish);
      connect(item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    }
    polish();
  } else if (change == ItemChildRemovedChange) {
    if (value.item != nullptr) disconnect(value.item, nullptr, this, nullptr);
    polish();
  }
  QQuickItem::itemChange(change, value);
}

void FlexWrap::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  // Height is no input to the pass, which itself sets the implicit height; reacting to it would
  // only ask for needless passes.
  if (newGeometry.width() != oldGeometry.width()) polish();
}

void FlexWrap::updatePolish() {
  if (laying_) return;
  laying_ = true;
  std::vector<FlexItem*> items;
  std::vector<mw::ui::flexwrap::Item> specs;
  for (QQuickItem* child : childItems()) {
    auto* item = qobject_cast<FlexItem*>(child);
    // While the wrap itself is hidden every child reads as hidden: lay them
    // all out, so the wrap is right the moment it shows.
    if (item == nullptr || (!item->isVisible() && isVisible())) continue;
    // Both lists grow together, because layoutLines answers with indexes into specs that are then
    // used on items.
    items.push_back(item);
    specs.push_back({item->flex(), item->minWidth()});
  }
  // Without an explicit width, width() would follow the implicit width set by the previous pass,
  // and the layout would feed on its own result.
  const double maxWidth = widthValid() ? width() : std::numeric_limits<double>::infinity();
  const bool rtl = MwTheme::instance()->rtl();
  const auto lines = mw::ui::flexwrap::layoutLines(specs, maxWidth, gap_);
  double y = 0;
  double widest = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const auto& line = lines[l];
    std::vector<double> heights;
    for (std::size_t i = 0; i < line.items.size(); ++i) {
      FlexItem* item = items[line.items[i]];
      // Stretching goes off and the width is set before measuring: contentHeight can fall back to
      // a child's actual height, which would otherwise still be that of the last stretch.
      item->setStretched(false);
      item->setWidth(line.widths[i]);
      heights.push_back(item->contentHeight());
    }
    const auto placed = mw::ui::stretchrow::place(
        line.widths, heights, maxWidth, std::numeric_limits<double>::infinity(), rtl, gap_);
    for (std::size_t i = 0; i < line.items.size(); ++i) {
      FlexItem* item = items[line.items[i]];
      item->setX(placed.x[i]);
      item->setY(y);
      item->setHeight(topAligned_ ? heights[i] : placed.height);
      item->setStretched(!topAligned_);
    }
    widest =
        std::max(widest, mw::ui::stretchrow::intrinsicWidth(line.widths, line.widths.size(), gap_));
    // The gap goes between lines only: heights of 100 and 80 with a gap of 20 make 200.
    y += placed.height + (l + 1 < lines.size() ? gap_ : 0);
  }
  setImplicitSize(widest, y);
  if (lineCount_ != static_cast<int>(lines.size())) {
    lineCount_ = static_cast<int>(lines.size());
    Q_EMIT lineCountChanged();
  }
  laying_ = false;
}
