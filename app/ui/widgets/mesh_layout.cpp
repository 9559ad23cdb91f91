/*
 * Works out positions for the mesh map as plain functions of their arguments, in canvas units.
 * place() keeps centres and label anchors left-to-right, and labelBox() and hit() mirror across
 * kWidth themselves, so both expect unmirrored input. links() indexes the peers alone, so its
 * numbers are one lower than positions in place()'s result when that starts with a self node.
 */
#include "ui/widgets/mesh_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace mw::ui::mesh {
namespace {

// `name` and `sub` are offsets from `centre`, not positions.
struct Slot {
  QPointF centre, name, sub;
};

constexpr int kSlotCount = 6;

const std::array<Slot, kSlotCount>& slotTable() {
  static const std::array<Slot, kSlotCount> table{{
      {{150, 70}, {26, -14}, {26, 4}},
      {{470, 60}, {20, -14}, {20, 4}},
      {{330, 262}, {18, 4}, {18, 22}},
      {{540, 200}, {20, -4}, {20, 14}},
      {{150, 240}, {20, 4}, {20, 22}},
      {{60, 150}, {-36, -20}, {-36, 26}},
  }};
  return table;
}

// fmod keeps the sign of `a`, so a negative result is lifted by one period: -1 modulo 12 gives 11.
double positiveMod(double a, double m) {
  const double r = std::fmod(a, m);
  return r < 0 ? r + m : r;
}

}  // namespace

std::vector<Placed> place(const std::optional<Node>& self, const std::vector<Node>& peers) {
  std::vector<Placed> out;
  out.reserve(peers.size() + 1);
  if (self) {
    out.push_back(Placed{*self, {320, 150}, {346, 138}, {346, 166}, false, true});
  }
  const int n = static_cast<int>(peers.size());
  for (int i = 0; i < n; ++i) {
    Placed p{peers[i], {}, {}, {}, false, false};
    if (n <= kSlotCount) {
      const Slot& s = slotTable()[i];
      p.centre = s.centre;
      p.nameAt = s.centre + s.name;
      p.subAt = s.centre + s.sub;
    } else {
      // Peers go clockwise on screen, as y grows downwards, from the upper left: peer 0 lands near
      // (97, 99).
      const double a = 2 * std::numbers::pi * i / n - 0.85 * std::numbers::pi;
      p.centre = {320 + 250 * std::cos(a), 150 + 112 * std::sin(a)};
      p.flip = p.centre.x() > 470;
      const double dx = p.flip ? -18 : 18;
      p.nameAt = p.centre + QPointF(dx, -4);
      p.subAt = p.centre + QPointF(dx, 12);
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<std::pair<int, int>> links(const std::vector<Node>& peers) {
  std::vector<std::pair<int, int>> out;
  const int n = static_cast<int>(peers.size());
  if (n > kSlotCount) {
    // The chain stays open: the last peer is not linked back to the first.
    for (int i = 0; i + 1 < n; ++i) {
      if (peers[i].status == Status::offline || peers[i + 1].status == Status::offline) continue;
      out.emplace_back(i, i + 1);
    }
    return out;
  }
  for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 4}, std::pair{1, 3}}) {
    // Drops pairs whose slot is empty: four peers keep 0-1 and 1-3.
    if (a < n && b < n) out.emplace_back(a, b);
  }
  return out;
}

LabelBox labelBox(double anchorX, double textWidth, bool flip, bool rtl) {
  const double w = std::isfinite(textWidth) ? std::max(0.0, textWidth) : 0.0;
  const double room = kWidth - 2 * kLabelMargin;
  if (w > room) return LabelBox{kLabelMargin, room, true};
  const double x = rtl ? kWidth - anchorX : anchorX;
  // Mirroring swaps the side a label grows to, so a flipped label in right-to-left starts at its
  // anchor.
  const bool endsAtAnchor = flip != rtl;
  const double left = endsAtAnchor ? x - w : x;
  return LabelBox{std::clamp(left, kLabelMargin, kWidth - w - kLabelMargin), w, false};
}

std::vector<std::pair<double, double>> dashes(double length, double dash, double gap,
                                              double shift) {
  std::vector<std::pair<double, double>> out;
  const double period = dash + gap;
  // The negated tests also reject NaN; an infinite length would never end the loop.
  if (!(length > 0) || !(period > 0) || !std::isfinite(length)) return out;
  const double s = std::isfinite(shift) ? positiveMod(shift, period) : 0.0;
  // Starts one period early so a dash emerging from the origin is cut, not lost: length 20, dash
  // 2, gap 10, shift 11 gives (0, 1) and (11, 13).
  for (double k = s - period; k < length; k += period) {
    const double a = std::max(0.0, k);
    const double b = std::min(length, k + dash);
    if (b > a) out.emplace_back(a, b);
  }
  return out;
}

double directDashShift(double t) {
  // 24 is two periods of dash 2 and gap 10, so the wrap every 1.4 s doesn't show.
  return positiveMod(t, 1.4) / 1.4 * 24;
}

double haloAlpha(std::optional<double> t) {
  if (!t) return 0.35;
  const double phase = positiveMod(*t, 2.4) / 2.4;
  // Swings from 0.2 up to 0.6 at half the cycle, 1.2 s, and back.
  return 0.2 + 0.4 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase));
}

std::optional<QString> hit(const std::vector<Placed>& placed, QPointF point, double viewWidth,
                           bool rtl) {
  if (!(viewWidth > 0) || !std::isfinite(viewWidth)) return std::nullopt;
  const double scale = viewWidth / kWidth;
  QPointF p(point.x() / scale, point.y() / scale);
  // Mirrors the point once instead of every node.
  if (rtl) p.setX(kWidth - p.x());
  std::optional<QString> best;
  double bestDistance = kHitRadius;
  for (const Placed& node : placed) {
    if (node.isSelf) continue;
    const double d = std::hypot(node.centre.x() - p.x(), node.centre.y() - p.y());
    // Strict, so a point exactly kHitRadius away misses and a tie keeps the earlier peer.
    if (d < bestDistance) {
      bestDistance = d;
      best = node.node.id;
    }
  }
  return best;
}

}  // namespace mw::ui::mesh
