/*
 * Turns each change that affects the row (widths, cap, children, their implicit heights, its own
 * size, the theme) into a polish request, so several in one frame share one layout pass. That pass
 * sizes and measures the children, lets place() work out the positions and the shared height, then
 * writes these back to the children and the row.
 */
#include "ui/widgets/stretch_row.h"

#include <limits>

#include "ui/mw_theme.h"
#include "ui/widgets/stretch_row_layout.h"

StretchRow::StretchRow(QQuickItem* parent) : QQuickItem(parent) {
  connect(MwTheme::instance(), &MwTheme::changed, this, &QQuickItem::polish);
}

void StretchRow::setWidths(const QList<qreal>& widths) {
  if (widths_ == widths) return;
  widths_ = widths;
  Q_EMIT widthsChanged();
  polish();
}

void StretchRow::setMaximumHeight(qreal height) {
  if (maximumHeight_ == height) return;
  maximumHeight_ = height;
  Q_EMIT maximumHeightChanged();
  polish();
}

void StretchRow::itemChange(ItemChange change, const ItemChangeData& value) {
  if (change == ItemChildAddedChange && value.item != nullptr) {
    connect(value.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    polish();
  } else if (change == ItemChildRemovedChange && value.item != nullptr) {
    // A child that has moved elsewhere must no longer trigger passes here.
    disconnect(value.item, nullptr, this, nullptr);
    polish();
  }
  QQuickItem::itemChange(change, value);
}

void StretchRow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) polish();
}

void StretchRow::updatePolish() {
  if (laying_) return;
  laying_ = true;
  const std::vector<double> widths(widths_.begin(), widths_.end());
  const QList<QQuickItem*> children = childItems();
  std::vector<double> heights;
  for (qsizetype i = 0; i < children.size(); ++i) {
    QQuickItem* child = children[i];
    // The width goes first, since a child that wraps its text has an implicit height that depends
    // on it.
    child->setWidth(mw::ui::stretchrow::widthOf(widths, static_cast<std::size_t>(i)));
    child->resetHeight();
    const double ih = child->implicitHeight();
    heights.push_back(ih > 0 ? ih : child->height());
  }
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  // width() also reports the row's own implicit width, so widthValid() picks out a width set from
  // outside; otherwise a right-to-left row that gained a child would be mirrored within its old
  // width. A negative maximumHeight means no cap.
  const auto placed = mw::ui::stretchrow::place(
      widths, heights, widthValid() ? width() : kUnbounded,
      maximumHeight_ >= 0 ? maximumHeight_ : kUnbounded, MwTheme::instance()->rtl());
  for (qsizetype i = 0; i < children.size(); ++i) {
    children[i]->setPosition({placed.x[static_cast<std::size_t>(i)], 0});
    children[i]->setHeight(placed.height);
  }
  setImplicitSize(mw::ui::stretchrow::intrinsicWidth(widths, heights.size()), placed.height);
  setHeight(placed.height);
  laying_ = false;
}
