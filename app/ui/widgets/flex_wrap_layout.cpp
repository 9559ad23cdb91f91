/*
 * Fills lines greedily in item order by minimum width, then shares each line's spare width in
 * proportion to flex. Breaking finishes before sharing, so flex never affects which line an item
 * lands on.
 */
#include "ui/widgets/flex_wrap_layout.h"

#include <algorithm>
#include <cmath>

namespace mw::ui::flexwrap {
namespace {

double sane(double v) {
  return std::isfinite(v) && v > 0 ? v : 0;
}

// With w 500, gap 20, minimums 100 and 200 and flex 1 and 2, the spare 180 splits into 60 and 120,
// giving 160 and 320 before the final trim.
void shareWidths(const std::vector<Item>& items, Line& line, double w, double gap, bool bounded) {
  const std::size_t n = line.items.size();
  if (n == 1) {
    line.widths = {bounded ? w : sane(items[line.items[0]].minWidth)};
    return;
  }
  double sumMin = 0, sumFlex = 0;
  for (int i : line.items) {
    sumMin += sane(items[i].minWidth);
    sumFlex += sane(items[i].flex);
  }
  const double gaps = static_cast<double>(n - 1) * gap;
  const double spare = bounded ? std::max(0.0, w - (sumMin + gaps)) : 0.0;
  line.widths.clear();
  double total = gaps;
  for (int i : line.items) {
    double width = sane(items[i].minWidth);
    if (sumFlex > 0) width += sane(items[i].flex) * spare / sumFlex;
    line.widths.push_back(width);
    total += width;
  }
  // Breaking kept minimums and gaps within w, so only rounding can exceed it here.
  if (bounded && total > w && total > 0) {
    for (double& width : line.widths) width *= w / total;
  }
  for (double& width : line.widths) width = std::max(0.0, width - 0.01);
}

}  // namespace

std::vector<Line> layoutLines(const std::vector<Item>& items, double maxWidth, double gap) {
  const bool bounded = std::isfinite(maxWidth);
  const double w = bounded ? std::max(0.0, maxWidth) : maxWidth;
  std::vector<Line> lines;
  Line current;
  double used = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const double min = sane(items[i].minWidth);
    // An empty line accepts any item, so one wider than w gets its own line.
    if (!current.items.empty() && used + gap + min > w) {
      lines.push_back(std::move(current));
      current = Line{};
      used = 0;
    }
    used += min + (current.items.empty() ? 0 : gap);
    current.items.push_back(i);
  }
  if (!current.items.empty()) lines.push_back(std::move(current));
  for (Line& line : lines) shareWidths(items, line, w, gap, bounded);
  return lines;
}

}  // namespace mw::ui::flexwrap
