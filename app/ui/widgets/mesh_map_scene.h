#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

#include "ui/mw_palette_values.h"
#include "ui/widgets/mesh_dashes_node.h"
#include "ui/widgets/mesh_map_layout.h"

class QPainter;

// What one still picture of the mesh map shows, and its painting. A copy of
// everything it paints, so a worker paints it while the map changes.
//
// The map is two still pictures with the moving parts between them: the
// `still` picture holds the lines between the nodes (their still dashes
// included) and, over them, the nodes and their labels; the direct lines'
// moving dashes and the self node's halo lie over it, and the `overHalo`
// picture, the nodes and labels within the halo's square alone, over the
// halo. So a frame blends one picture of the whole map, not two: the moving
// dashes leave out every label's box and every node's disc (and the dashed
// circle of a selected or hovered peer), so they are drawn as if under
// them. Labels are painted last and no line runs through one: the line
// pictures leave the box of every label (and a margin round it) empty.
struct MeshMapScene {
  enum class Layer { still, overHalo };

  std::shared_ptr<MeshMapLayout> layout;
  Layer layer = Layer::still;
  QSizeF size;  // the item's, in item pixels
  QString selectedId;
  QString hoveredId;
  MwPaletteValues pal;

  // The device pixels of the item the picture covers at `ratio`: the whole
  // item, or the halo's square (none without a self node).
  QRect area(double ratio) const;
  // Paints in item pixels, on a device of `ratio` pixels per item pixel.
  void paint(QPainter* p, double ratio) const;
  // The picture of `area`, whole pixels drawn one to one as a painted item
  // draws its picture.
  QImage render(double ratio) const;

  // The direct lines of `layout` for the moving dashes to show through, in
  // an item of `size` at `ratio`; none without a self node or a direct peer.
  static std::shared_ptr<const mw::ui::mesh::DashPicture> directLines(const MeshMapLayout& layout,
                                                                      QSizeF size, double ratio,
                                                                      const QString& selectedId,
                                                                      const QString& hoveredId,
                                                                      const MwPaletteValues& pal);

 private:
  void paintLinks(QPainter* p) const;
  void paintNodes(QPainter* p) const;
};
