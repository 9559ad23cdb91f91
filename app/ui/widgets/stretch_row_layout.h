#pragma once

#include <vector>

// Places one line of cards at fixed widths, every card as tall as the tallest.
namespace mw::ui::stretchrow {

inline constexpr double kGap = 20;

struct Placement {
  std::vector<double> x;  // left edge of each child
  double width = 0;       // the row's width R
  double height = 0;      // the shared height H
};

// Width of child i: widths[i], or 0 when the list is shorter than the
// children.
double widthOf(const std::vector<double>& widths, std::size_t i);

// The row's intrinsic width: the widths and the gaps between the children.
double intrinsicWidth(const std::vector<double>& widths, std::size_t childCount, double gap = kGap);

// `heights` are the children's heights measured at their widths; `maxWidth`
// and `maxHeight` may be infinite (unbounded).
Placement place(const std::vector<double>& widths, const std::vector<double>& heights,
                double maxWidth, double maxHeight, bool rtl, double gap = kGap);

}  // namespace mw::ui::stretchrow
