#pragma once

#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QVariantList>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "ui/mw_palette_values.h"
#include "ui/widgets/mesh_layout.h"
#include "ui/widgets/mesh_nodes.h"

// The mesh map laid out once per change of its nodes, palette or direction:
// where each node stands and each label is drawn, in canvas units, for every
// picture painted from it and every frame that draws those pictures.
//
// A layout is shared with the pictures being painted from it on workers, so
// it is replaced, never changed, but for its labels' prepared glyphs, which
// drawing them fills in under `textLock`.
struct MeshMapLayout {
  struct Label {
    QStaticText text;
    double left = 0;
    double top = 0;
    double width = 0;     // as drawn
    double ownWidth = 0;  // the whole text's
    double height = 0;
    bool elided = false;
    QColor colour;
    const QFont* font = nullptr;  // the layout's own
  };

  std::vector<mw::ui::mesh::Placed> placed;
  std::vector<std::pair<int, int>> links;
  std::vector<Label> labels;
  QFont nameFont;
  QFont subFont;
  bool rtl = false;
  std::mutex textLock;
  double preparedScale = 0;

  static std::shared_ptr<MeshMapLayout> layOut(const std::optional<mw::ui::mesh::Node>& self,
                                               const MeshNodeList& peers, bool rtl,
                                               const QFont& nameFont, const QFont& subFont,
                                               const MwPaletteValues& pal);

  bool hasSelf() const { return !placed.empty() && placed.front().isSelf; }
  // A canvas point as drawn: mirrored for right-to-left text.
  QPointF at(QPointF c) const { return rtl ? QPointF(mw::ui::mesh::kWidth - c.x(), c.y()) : c; }

  // What the nodes' layer paints, in item pixels at `scale` per canvas unit,
  // for the checks of what a person sees (layout_check.h): labels as {text,
  // x, y, width, height, implicitWidth, truncated, color, pixelSize, weight},
  // nodes as the rectangles of their discs.
  QVariantList paintedTexts(double scale) const;
  QVariantList paintedMarks(double scale) const;
};
