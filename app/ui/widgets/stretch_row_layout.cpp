/*
 * Works out the row's geometry from plain numbers, without touching any item. Widths are read
 * through widthOf(), so the sum and the positions agree on negative, non-finite or absent entries:
 * they take no width but keep their gap.
 */
#include "ui/widgets/stretch_row_layout.h"

#include <algorithm>
#include <cmath>

namespace mw::ui::stretchrow {

double widthOf(const std::vector<double>& widths, std::size_t i) {
  return i < widths.size() && std::isfinite(widths[i]) ? std::max(0.0, widths[i]) : 0.0;
}

double intrinsicWidth(const std::vector<double>& widths, std::size_t childCount, double gap) {
  double sum = 0;
  for (std::size_t i = 0; i < childCount; ++i) sum += widthOf(widths, i) + (i > 0 ? gap : 0);
  return sum;
}

Placement place(const std::vector<double>& widths, const std::vector<double>& heights,
                double maxWidth, double maxHeight, bool rtl, double gap) {
  Placement p;
  for (double h : heights) {
    if (std::isfinite(h)) p.height = std::max(p.height, h);
  }
  if (std::isfinite(maxHeight)) p.height = std::min(p.height, std::max(0.0, maxHeight));
  const std::size_t n = heights.size();
  p.width = std::isfinite(maxWidth) ? std::max(0.0, maxWidth) : intrinsicWidth(widths, n, gap);
  double before = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = widthOf(widths, i);
    // Right to left, widths 100 and 150 with a gap of 20 and no outer width give a row of 270, and
    // x is 170, then 0.
    p.x.push_back(rtl ? p.width - before - w : before);
    before += w + gap;
  }
  return p;
}

}  // namespace mw::ui::stretchrow
