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
  friend bool operator==(const Node&, const Node&) = default;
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
