/*
 * Works out the column count of a tile grid and recolours the folder path boxes found in a
 * window's item tree.
 */
#include "gaming_views.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace mw::gaming {

// The last column needs no gap after it, hence `width + gap`: width 500, tiles of 160 and gap 10
// give 510 / 170 = 3 columns.
int autoGridColumns(double width, double minTile, double gap) {
  // Written as negated comparisons so that NaN gives one column as well.
  if (!(width > 0) || !(minTile + gap > 0)) return 1;
  return std::max(1, static_cast<int>(std::floor((width + gap) / (minTile + gap))));
}

}  // namespace mw::gaming

namespace {

void fillFolderPaths(QQuickItem* item, const QColor& fill) {
  for (QQuickItem* child : item->childItems()) {
    if (child->inherits("QQuickFolderBreadcrumbBar")) {
      if (auto* box = child->property("background").value<QQuickItem*>())
        box->setProperty("color", fill);
      // The bar's own children are not searched; siblings still are.
      continue;
    }
    fillFolderPaths(child, fill);
  }
}

}  // namespace

void GamingViews::fillFolderPath(QQuickWindow* window, const QColor& fill) const {
  if (window) fillFolderPaths(window->contentItem(), fill);
}
