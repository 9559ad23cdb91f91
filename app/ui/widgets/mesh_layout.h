#pragma once

#include <QPointF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Geometry of the mesh map, in its fixed canvas of 640 x 300 units. Nothing
// here paints; the map item draws what these functions decide.
namespace mw::ui::mesh {

inline constexpr double kWidth = 640;
inline constexpr double kHeight = 300;
inline constexpr double kLabelMargin = 2;
inline constexpr double kHitRadius = 24;
inline constexpr double kLoopSeconds = 16.8;

enum class Status { self, direct, relay, offline };

struct Node {
  QString id;
  QString name;
  QString subLabel;
  Status status = Status::direct;
};

struct Placed {
  Node node;
  QPointF centre;
  QPointF nameAt;  // baseline anchor of the name
  QPointF subAt;   // baseline anchor of the sub-label
  bool flip = false;
  bool isSelf = false;
};

// The self node (when given) first, then the peers: fixed slots for up to
// six peers, an ellipse from seven on. Coordinates are left-to-right; the
// painter mirrors them for right-to-left text.
std::vector<Placed> place(const std::optional<Node>& self, const std::vector<Node>& peers);

// Links between peers, as indexes into `peers`.
std::vector<std::pair<int, int>> links(const std::vector<Node>& peers);

struct LabelBox {
  double left = 0;   // left edge of the text in the (mirrored) canvas
  double width = 0;  // width the text is drawn in; less than its own when elided
  bool elided = false;
};

// Where a label of `textWidth` starts for an anchor at `anchorX`
// (left-to-right canvas units). A label wider than the canvas starts at the
// left margin and is elided to the canvas instead of overflowing it.
LabelBox labelBox(double anchorX, double textWidth, bool flip, bool rtl);

// How far a node's two label lines reach above and below their baselines.
struct LabelExtent {
  double nameAscent = 0;
  double nameDescent = 0;
  double subAscent = 0;
  double subDescent = 0;
};

// Space kept between a label and the next thing on its line.
inline constexpr double kLabelGap = 6;
// No label is wider than a quarter of the canvas, so it stays beside its
// node; that still holds about 20 characters of a name.
inline constexpr double kLabelMaxWidth = kWidth / 4;

// How wide a node's name and sub-label are, or may be drawn.
struct LabelWidths {
  double name = 0;
  double sub = 0;
};

// The widest each placed node's name and sub-label may be drawn, in
// `placed` order (left-to-right canvas units; the mirrored picture has the
// same rooms). A label runs from its anchor away from its node, at most
// kLabelMaxWidth, and may reach as far as the first of these on its line:
// another node (with its selection circle or halo), the start of another
// node's label further on that runs the same way, or a label coming the
// other way, of which each side gets half the space between their anchors
// (or the rest of it, when the other side's text is shorter than its half);
// and never past the canvas margin, so the clamp does not push it back over
// its own node. `widths` are the labels' own widths. Longer labels are
// elided to their room.
std::vector<LabelWidths> labelRooms(const std::vector<Placed>& placed, const LabelExtent& extent,
                                    const std::vector<LabelWidths>& widths);

// Dash segments (start, end) along a line of `length` starting at its origin,
// moved by `shift` away from it.
std::vector<std::pair<double, double>> dashes(double length, double dash, double gap, double shift);

// Shift of the moving dashes of a direct link at animation time t (seconds).
double directDashShift(double t);

// Alpha of the halo of the self node; still 0.35 without animation.
double haloAlpha(std::optional<double> t);

// The id of the peer nearest to `point` (view coordinates) within 24 canvas
// units, for a view of `viewWidth`; never the self node.
std::optional<QString> hit(const std::vector<Placed>& placed, QPointF point, double viewWidth,
                           bool rtl);

}  // namespace mw::ui::mesh
