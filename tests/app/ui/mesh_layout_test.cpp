#include "ui/widgets/mesh_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace mesh = mw::ui::mesh;

namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pair;

std::vector<mesh::Node> peers(int n, mesh::Status status = mesh::Status::direct) {
  std::vector<mesh::Node> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({QStringLiteral("p%1").arg(i + 1), QStringLiteral("peer"), {}, status});
  }
  return out;
}

TEST(MeshLayout, FixedSlotsUpToSixThenEllipse) {
  auto six = mesh::place(mesh::Node{QStringLiteral("me"), {}, {}, mesh::Status::self}, peers(6));
  ASSERT_EQ(six.size(), 7u);
  EXPECT_TRUE(six[0].isSelf);
  EXPECT_EQ(six[0].centre, QPointF(320, 150));
  EXPECT_EQ(six[0].nameAt, QPointF(346, 138));
  EXPECT_EQ(six[1].centre, QPointF(150, 70));
  EXPECT_EQ(six[1].nameAt, QPointF(176, 56));
  // Peer 6 at the far left, name above, sub-label below, both from x = 24.
  EXPECT_EQ(six[6].centre, QPointF(60, 150));
  EXPECT_EQ(six[6].nameAt, QPointF(24, 130));
  EXPECT_EQ(six[6].subAt, QPointF(24, 176));
  for (const auto& p : six) EXPECT_FALSE(p.flip);

  auto seven = mesh::place(std::nullopt, peers(7));
  ASSERT_EQ(seven.size(), 7u);
  const double a0 = -0.85 * M_PI;
  EXPECT_THAT(seven[0].centre.x(), DoubleNear(320 + 250 * std::cos(a0), 1e-9));
  EXPECT_THAT(seven[0].centre.y(), DoubleNear(150 + 112 * std::sin(a0), 1e-9));
  EXPECT_LT(seven[0].centre.x(), 320);  // upper left
  EXPECT_LT(seven[0].centre.y(), 150);
  for (const auto& p : seven) {
    EXPECT_EQ(p.flip, p.centre.x() > 470);
    EXPECT_THAT(p.nameAt.x() - p.centre.x(), DoubleNear(p.flip ? -18 : 18, 1e-9));
    EXPECT_THAT(p.subAt.y() - p.centre.y(), DoubleNear(12, 1e-9));
  }
  EXPECT_TRUE(std::any_of(seven.begin(), seven.end(), [](auto& p) { return p.flip; }));
}

TEST(MeshLayout, LinksBetweenPeers) {
  EXPECT_THAT(mesh::links(peers(6, mesh::Status::offline)),
              ElementsAre(Pair(0, 1), Pair(0, 4), Pair(1, 3)));
  EXPECT_THAT(mesh::links(peers(4)), ElementsAre(Pair(0, 1), Pair(1, 3)));
  EXPECT_TRUE(mesh::links(peers(1)).empty());

  auto ring = peers(8);
  ring[2].status = mesh::Status::offline;
  ring[3].status = mesh::Status::offline;
  EXPECT_THAT(mesh::links(ring),
              ElementsAre(Pair(0, 1), Pair(4, 5), Pair(5, 6), Pair(6, 7)));  // no 7 -> 0
}

TEST(MeshLayout, LabelsStayOnTheCanvas) {
  struct Case {
    double anchor, width;
    bool flip, rtl;
    double left;
  };
  for (const Case& c : std::vector<Case>{
           {176, 50, false, false, 176},  // starts at the anchor
           {500, 50, true, false, 450},   // flipped: ends at the anchor
           {176, 50, false, true, 414},   // mirrored: ends at 640 - 176
           {500, 50, true, true, 140},    // mirrored and flipped: starts at 140
           {620, 50, false, false, 588},  // clamped at the right margin
           {10, 50, true, false, 2},      // clamped at the left margin
       }) {
    const auto box = mesh::labelBox(c.anchor, c.width, c.flip, c.rtl);
    EXPECT_DOUBLE_EQ(box.left, c.left) << c.anchor << " " << c.flip << c.rtl;
    EXPECT_FALSE(box.elided);
  }
  // Wider than the canvas: at the left margin, elided to the canvas.
  for (bool rtl : {false, true}) {
    const auto wide = mesh::labelBox(300, 900, false, rtl);
    EXPECT_EQ(wide.left, 2);
    EXPECT_EQ(wide.width, 636);
    EXPECT_TRUE(wide.elided);
  }
}

TEST(MeshLayout, DashesStartAtTheOriginAndMove) {
  EXPECT_THAT(mesh::dashes(20, 6, 6, 0), ElementsAre(Pair(0, 6), Pair(12, 18)));
  EXPECT_THAT(mesh::dashes(20, 6, 6, 3), ElementsAre(Pair(3, 9), Pair(15, 20)));
  EXPECT_THAT(mesh::dashes(20, 6, 6, 9), ElementsAre(Pair(0, 3), Pair(9, 15)));
  EXPECT_THAT(mesh::dashes(10, 2, 10, 24), ElementsAre(Pair(0, 2)));  // 24 mod 12 = 0
  EXPECT_TRUE(mesh::dashes(0, 2, 10, 5).empty());
  EXPECT_TRUE(mesh::dashes(10, 0, 0, 5).empty());

  EXPECT_DOUBLE_EQ(mesh::directDashShift(0.7), 12);
  EXPECT_NEAR(mesh::directDashShift(16.8), 0, 1e-9);  // the loop restarts without a jump
  EXPECT_DOUBLE_EQ(mesh::haloAlpha(std::nullopt), 0.35);
  EXPECT_NEAR(mesh::haloAlpha(0), 0.2, 1e-12);
  EXPECT_NEAR(mesh::haloAlpha(1.2), 0.6, 1e-12);
  EXPECT_NEAR(mesh::haloAlpha(16.8), 0.2, 1e-9);
}

TEST(MeshLayout, HitTestFindsTheNearestPeerWithin24Units) {
  auto placed = mesh::place(mesh::Node{QStringLiteral("me"), {}, {}, mesh::Status::self}, peers(6));
  // View of 1280 px: scale 2.
  EXPECT_EQ(mesh::hit(placed, {(150 + 23) * 2.0, 70 * 2.0}, 1280, false), QStringLiteral("p1"));
  EXPECT_EQ(mesh::hit(placed, {(150 + 24) * 2.0, 70 * 2.0}, 1280, false), std::nullopt);
  EXPECT_EQ(mesh::hit(placed, {320, 150}, 640, false), std::nullopt);  // self is never hit
  // Mirrored: peer 1 is at the upper right.
  EXPECT_EQ(mesh::hit(placed, {490, 70}, 640, true), QStringLiteral("p1"));
  EXPECT_EQ(mesh::hit(placed, {150, 70}, 640, true), QStringLiteral("p2"));  // peer 2 mirrored
  // The nearer of two candidates wins.
  auto close = mesh::place(std::nullopt, peers(2));
  close[1].centre = {170, 70};
  EXPECT_EQ(mesh::hit(close, {165, 70}, 640, false), QStringLiteral("p2"));
  // A zero or broken width hits nothing instead of dividing by zero.
  for (double w : {0.0, -10.0, std::nan("")}) {
    EXPECT_EQ(mesh::hit(placed, {0, 0}, w, false), std::nullopt);
  }
}

}  // namespace
