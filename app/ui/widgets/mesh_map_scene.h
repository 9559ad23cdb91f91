#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

#include "ui/mw_palette.h"
#include "ui/widgets/mesh_dashes_node.h"
#include "ui/widgets/mesh_map_layout.h"

class QPainter;

// What one still picture of the mesh map shows, and its painting. A copy of
// everything it paints, so a worker paints it while the map changes.
//
// The map is two still pictures with the moving parts between them: the
// links (the lines between the nodes and their still dashes) under the
// direct lines' moving dashes and the self node's halo, and the nodes and
// their labels over them. Labels are painted last and no line runs through
// one: both line pictures leave the box of every label (and a margin round
// it) empty.
struct MeshMapScene {
  enum class Layer { links, nodes };

  std::shared_ptr<MeshMapLayout> layout;
  Layer layer = Layer::nodes;
  double width = 0;  // item pixels
  QString selectedId;
  QString hoveredId;
  MwPalette pal;

  // Paints in item pixels.
  void paint(QPainter* p) const;
  // A picture of `pixels` at `ratio` pixels per item pixel, whole pixels
  // drawn one to one as a painted item draws its picture.
  QImage render(QSize pixels, double ratio) const;

  // The direct lines of `layout` for the moving dashes to show through, in
  // an item of `size` at `ratio`; none without a self node or a direct peer.
  static std::shared_ptr<const mw::ui::mesh::DashPicture> directLines(const MeshMapLayout& layout,
                                                                      QSizeF size, double ratio,
                                                                      const MwPalette& pal);

 private:
  void paintLinks(QPainter* p) const;
  void paintNodes(QPainter* p) const;
};
