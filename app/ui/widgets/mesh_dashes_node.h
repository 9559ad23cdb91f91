#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class QQuickWindow;
class QSGNode;

// The mesh map's moving dashes as one scene-graph node, whatever the number
// of direct lines.
//
// Every direct line starts at the self node's centre and its dashes lie at
// the same distances from it (dash 2, gap 10, moved by the same shift), so
// all the dashes of a frame are the direct lines where they cross a set of
// rings around that centre. The lines are painted once per layout into a
// picture; each frame draws that picture through the rings of its shift: a
// few dozen rings, however many peers. On the software renderer the node
// writes the covered pixels that fall on a dash into a frame picture it
// draws (the work bounded by the picture's area); on the others it is one
// geometry node of ring triangles textured with the picture.
namespace mw::ui::mesh {

struct DashPicture {
  QImage lines;      // the direct lines in their dash colour, covering `bounds`
  QRectF bounds;     // item pixels
  QPointF centre;    // the self node's centre, item pixels
  double unit = 1;   // item pixels per canvas unit
  double reach = 0;  // the longest direct line, canvas units
  double ratio = 1;  // the picture's pixels per item pixel
  QRgb colour = 0;   // the dashes' colour
  // Every pixel the lines cover: its index in `lines`, its distance from
  // the centre (canvas units x 64) and its coverage, for the software
  // renderer, which shows those pixels a frame's dashes fall on.
  struct Covered {
    std::uint32_t index;
    std::uint16_t distance;
    std::uint8_t alpha;
  };
  std::vector<Covered> covered;
};

// The node drawing `picture` through the rings of `shift` (canvas units),
// made from `old` where it can be. A new picture object is read again; the
// same one only moves its rings. None without a picture to draw.
QSGNode* updateDashNode(QSGNode* old, QQuickWindow* window,
                        const std::shared_ptr<const DashPicture>& picture, double shift);

}  // namespace mw::ui::mesh
