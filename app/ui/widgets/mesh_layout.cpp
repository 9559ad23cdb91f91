#include "ui/widgets/mesh_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace mw::ui::mesh {
namespace {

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

double positiveMod(double a, double m) {
  const double r = std::fmod(a, m);
  return r < 0 ? r + m : r;
}

// One label line: its anchor, the way it runs (+1 right, -1 left), the
// height it covers and its text's own width.
struct LabelLine {
  double anchor = 0;
  int dir = 1;
  double top = 0;
  double bottom = 0;
  double width = 0;
};

double finiteWidth(double w) {
  return std::isfinite(w) ? std::max(0.0, w) : 0.0;
}

// How far a node reaches beyond its centre: a peer's hover and selection
// circle (radius 20, pen 1.5), the self node's halo (radius 30).
double nodeReach(const Placed& p) {
  return p.isSelf ? 30 : 20.75;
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
    for (int i = 0; i + 1 < n; ++i) {
      if (peers[i].status == Status::offline || peers[i + 1].status == Status::offline) continue;
      out.emplace_back(i, i + 1);
    }
    return out;
  }
  for (auto [a, b] : {std::pair{0, 1}, std::pair{0, 4}, std::pair{1, 3}}) {
    if (a < n && b < n) out.emplace_back(a, b);
  }
  return out;
}

LabelBox labelBox(double anchorX, double textWidth, bool flip, bool rtl) {
  const double w = std::isfinite(textWidth) ? std::max(0.0, textWidth) : 0.0;
  const double room = kWidth - 2 * kLabelMargin;
  if (w > room) return LabelBox{kLabelMargin, room, true};
  const double x = rtl ? kWidth - anchorX : anchorX;
  const bool endsAtAnchor = flip != rtl;
  const double left = endsAtAnchor ? x - w : x;
  return LabelBox{std::clamp(left, kLabelMargin, kWidth - w - kLabelMargin), w, false};
}

std::vector<LabelWidths> labelRooms(const std::vector<Placed>& placed, const LabelExtent& extent,
                                    const std::vector<LabelWidths>& widths) {
  const std::size_t n = placed.size();
  // Lines 2k and 2k + 1 are the name and the sub-label of node k.
  std::vector<LabelLine> lines;
  lines.reserve(2 * n);
  for (std::size_t k = 0; k < n; ++k) {
    const Placed& p = placed[k];
    const int dir = p.flip ? -1 : 1;
    const LabelWidths w = k < widths.size() ? widths[k] : LabelWidths{};
    lines.push_back({p.nameAt.x(), dir, p.nameAt.y() - extent.nameAscent,
                     p.nameAt.y() + extent.nameDescent, finiteWidth(w.name)});
    lines.push_back({p.subAt.x(), dir, p.subAt.y() - extent.subAscent,
                     p.subAt.y() + extent.subDescent, finiteWidth(w.sub)});
  }
  // Nodes and lines sorted into cells of the canvas, so each line looks
  // only at what lies ahead of it near its height, nearest cells first, and
  // stops once nothing further can narrow it: a map of a thousand peers
  // stays cheap.
  constexpr double kCell = 32;
  constexpr int kCols = static_cast<int>(kWidth / kCell);
  constexpr int kRows = static_cast<int>(kHeight / kCell) + 1;
  auto colOf = [](double x) {
    return std::clamp(static_cast<int>(std::floor(x / kCell)), 0, kCols - 1);
  };
  auto rowOf = [](double y) {
    return std::clamp(static_cast<int>(std::floor(y / kCell)), 0, kRows - 1);
  };
  std::vector<std::vector<std::size_t>> nodeCells(kCols * kRows);
  std::vector<std::vector<std::size_t>> lineCells(kCols * kRows);
  double tallest = 0;
  double widestReach = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const Placed& p = placed[k];
    nodeCells[rowOf(p.centre.y()) * kCols + colOf(p.centre.x())].push_back(k);
    widestReach = std::max(widestReach, nodeReach(p));
  }
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const LabelLine& l = lines[j];
    if (l.width <= 0) continue;
    lineCells[rowOf(l.top) * kCols + colOf(l.anchor)].push_back(j);
    tallest = std::max(tallest, l.bottom - l.top);
  }

  auto roomOf = [&](std::size_t i) {
    const LabelLine& line = lines[i];
    const std::size_t node = i / 2;
    double room = std::min(kLabelMaxWidth, line.dir > 0 ? kWidth - kLabelMargin - line.anchor
                                                        : line.anchor - kLabelMargin);
    const int nodeRow0 = rowOf(line.top - widestReach), nodeRow1 = rowOf(line.bottom + widestReach);
    const int lineRow0 = rowOf(line.top - tallest), lineRow1 = rowOf(line.bottom);
    for (int col = colOf(line.anchor); col >= 0 && col < kCols; col += line.dir) {
      // Distance ahead to the cell's near edge; past twice the room (a
      // facing label's half) and a node's reach nothing narrows it more.
      const double nearEdge =
          line.dir > 0 ? col * kCell - line.anchor : line.anchor - (col + 1) * kCell;
      if (nearEdge > 2 * room + kLabelGap + widestReach) break;
      for (int row = nodeRow0; row <= nodeRow1; ++row) {
        for (std::size_t k : nodeCells[row * kCols + col]) {
          if (k == node) continue;
          const Placed& other = placed[k];
          const double reach = nodeReach(other);
          if (other.centre.y() + reach <= line.top || other.centre.y() - reach >= line.bottom)
            continue;
          const double toRing = (other.centre.x() - line.anchor) * line.dir - reach;
          if (toRing >= 0) room = std::min(room, toRing - kLabelGap);
        }
      }
      for (int row = lineRow0; row <= lineRow1; ++row) {
        for (std::size_t j : lineCells[row * kCols + col]) {
          const LabelLine& theirs = lines[j];
          if (j / 2 == node || theirs.top >= line.bottom || theirs.bottom <= line.top) continue;
          const double ahead = (theirs.anchor - line.anchor) * line.dir;
          if (ahead <= 0) continue;
          const double space = ahead - kLabelGap;
          room = theirs.dir == line.dir ? std::min(room, space)
                                        : std::min(room, space - std::min(theirs.width, space / 2));
        }
      }
    }
    return std::max(0.0, room);
  };
  std::vector<LabelWidths> rooms;
  rooms.reserve(n);
  for (std::size_t k = 0; k < n; ++k) rooms.push_back({roomOf(2 * k), roomOf(2 * k + 1)});
  return rooms;
}

std::vector<std::pair<double, double>> dashes(double length, double dash, double gap,
                                              double shift) {
  std::vector<std::pair<double, double>> out;
  const double period = dash + gap;
  if (!(length > 0) || !(period > 0) || !std::isfinite(length)) return out;
  const double s = std::isfinite(shift) ? positiveMod(shift, period) : 0.0;
  for (double k = s - period; k < length; k += period) {
    const double a = std::max(0.0, k);
    const double b = std::min(length, k + dash);
    if (b > a) out.emplace_back(a, b);
  }
  return out;
}

double directDashShift(double t) {
  return positiveMod(t, 1.4) / 1.4 * 24;
}

double haloAlpha(std::optional<double> t) {
  if (!t) return 0.35;
  const double phase = positiveMod(*t, 2.4) / 2.4;
  return 0.2 + 0.4 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase));
}

std::optional<QString> hit(const std::vector<Placed>& placed, QPointF point, double viewWidth,
                           bool rtl) {
  if (!(viewWidth > 0) || !std::isfinite(viewWidth)) return std::nullopt;
  const double scale = viewWidth / kWidth;
  QPointF p(point.x() / scale, point.y() / scale);
  if (rtl) p.setX(kWidth - p.x());
  std::optional<QString> best;
  double bestDistance = kHitRadius;
  for (const Placed& node : placed) {
    if (node.isSelf) continue;
    const double d = std::hypot(node.centre.x() - p.x(), node.centre.y() - p.y());
    if (d < bestDistance) {
      bestDistance = d;
      best = node.node.id;
    }
  }
  return best;
}

}  // namespace mw::ui::mesh
