/*
 * Checks row arithmetic on plain numbers, with no widget built: flexwrap breaks items into lines
 * and shares out spare width, stretchrow sets children side by side at given widths under one
 * shared height. Both put 20 units between neighbours, and the expected values count that gap.
 * Infinity stands for an unbounded side.
 */
#include "ui/widgets/flex_wrap_layout.h"
#include "ui/widgets/stretch_row_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace flexwrap = mw::ui::flexwrap;
namespace stretchrow = mw::ui::stretchrow;

namespace {

using testing::DoubleNear;
using testing::ElementsAre;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Keeps just the item indices, so a case can state the breaks without the widths.
std::vector<std::vector<int>> itemsOf(const std::vector<flexwrap::Line>& lines) {
  std::vector<std::vector<int>> out;
  for (const auto& l : lines) out.push_back(l.items);
  return out;
}

TEST(FlexWrap, BreaksLinesByMinimumWidths) {
  struct Case {
    std::vector<flexwrap::Item> items;
    double width;
    std::vector<std::vector<int>> lines;
  };
  // With the gap of 20, 420 + 300 needs 740, so 739 breaks. Three items of 200 fill 640 exactly
  // and push the fourth to a new line.
  const std::vector<Case> cases{
      {{{1, 420}, {1, 300}}, 760, {{0, 1}}},
      {{{1, 420}, {1, 300}}, 740, {{0, 1}}},  // exactly fits
      {{{1, 420}, {1, 300}}, 739, {{0}, {1}}},
      {{{0, 900}, {0, 100}}, 500, {{0}, {1}}},  // too wide alone: stays, no empty line
      {{{0, 100}, {0, 900}, {0, 100}}, 500, {{0}, {1}, {2}}},
      {{{0, 200}, {0, 200}, {0, 200}, {0, 200}}, 640, {{0, 1, 2}, {3}}},
      {{}, 500, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(itemsOf(flexwrap::layoutLines(c.items, c.width)), c.lines) << "width " << c.width;
  }
}

TEST(FlexWrap, SharesSpareByFlexAndKeepsUnderTheWidth) {
  auto lines = flexwrap::layoutLines({{1, 300}, {2, 300}}, 920);
  ASSERT_EQ(lines.size(), 1u);
  // Spare is 920 - 600 - 20 = 300, shared 1:2 as 100 and 200. Each width then loses 0.01, which
  // keeps the sum under the width available.
  EXPECT_THAT(lines[0].widths, ElementsAre(DoubleNear(399.99, 1e-9), DoubleNear(499.99, 1e-9)));

  // A single item takes the whole width, even when narrower or wider.
  EXPECT_THAT(flexwrap::layoutLines({{0, 300}}, 700)[0].widths, ElementsAre(700));
  EXPECT_THAT(flexwrap::layoutLines({{0, 900}}, 700)[0].widths, ElementsAre(700));

  // Fixed items (F = 0) keep their minimum widths.
  EXPECT_THAT(flexwrap::layoutLines({{0, 200}, {0, 100}}, 700)[0].widths,
              ElementsAre(DoubleNear(199.99, 1e-9), DoubleNear(99.99, 1e-9)));
}

TEST(FlexWrap, UnboundedOrDegenerateWidthsStayFinite) {
  // NaN fails every ordered comparison, so a plain test for w <= 0 would let it through.
  for (double w : {kInf, 0.0, -50.0, std::numeric_limits<double>::quiet_NaN()}) {
    for (const auto& line : flexwrap::layoutLines({{1, 300}, {0, 200}, {2, 0}}, w)) {
      for (double width : line.widths) {
        EXPECT_TRUE(std::isfinite(width)) << w;
        EXPECT_GE(width, 0) << w;
      }
    }
  }
  // Unbounded: one line, every item at its minimum width.
  auto lines = flexwrap::layoutLines({{1, 300}, {2, 200}}, kInf);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].widths, ElementsAre(DoubleNear(299.99, 1e-9), DoubleNear(199.99, 1e-9)));
}

TEST(StretchRow, PlacesAtFixedWidthsWithTheTallestHeight) {
  auto p = stretchrow::place({100, 200, 50}, {40, 90, 10}, 400, kInf, false);
  EXPECT_THAT(p.x, ElementsAre(0, 120, 340));
  EXPECT_EQ(p.width, 400);
  EXPECT_EQ(p.height, 90);

  // Right to left: the first child stands at the right edge.
  p = stretchrow::place({100, 200, 50}, {40, 90, 10}, 400, kInf, true);
  // From the right: 400 - 100 = 300, 300 - 20 - 200 = 80, 80 - 20 - 50 = 10.
  EXPECT_THAT(p.x, ElementsAre(300, 80, 10));

  // A bounded height caps the shared height.
  EXPECT_EQ(stretchrow::place({100}, {90}, 400, 60, false).height, 60);
}

TEST(StretchRow, UnboundedIsExactlyItsWidthsAndGaps) {
  // With no finite right edge to mirror from, the row's own width serves: 100 + 20 + 200 = 320,
  // and 320 - 100 = 220.
  auto p = stretchrow::place({100, 200}, {10, 10}, kInf, kInf, true);
  EXPECT_EQ(p.width, 320);
  EXPECT_THAT(p.x, ElementsAre(220, 0));
  EXPECT_EQ(stretchrow::intrinsicWidth({100, 200}, 2), 320);
  // Missing widths count as 0.
  EXPECT_EQ(stretchrow::intrinsicWidth({100}, 3), 140);
  // Children without a width still get their gaps: 100 + 20 = 120, then 120 + 0 + 20 = 140.
  EXPECT_THAT(stretchrow::place({100}, {5, 5, 5}, kInf, kInf, false).x, ElementsAre(0, 120, 140));
}

}  // namespace
