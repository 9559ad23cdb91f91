#pragma once

#include <vector>

// Line breaking and width sharing of the responsive card layout.
namespace mw::ui::flexwrap {

inline constexpr double kGap = 20;

struct Item {
  double flex = 0;  // 0 = fixed
  double minWidth = 0;
};

struct Line {
  std::vector<int> items;      // indexes into the item list
  std::vector<double> widths;  // one per item of the line
};

// Breaks `items` into lines against `maxWidth` (infinity = unbounded) and
// gives every item of a line its width. Under an unbounded width nothing
// breaks and every item keeps its minimum width: there is no spare to share.
std::vector<Line> layoutLines(const std::vector<Item>& items, double maxWidth, double gap = kGap);

}  // namespace mw::ui::flexwrap
