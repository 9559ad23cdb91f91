/*
 * Works out where the mesh map's nodes and labels stand, so that painting only reads the result.
 * layOut fills a new layout: the mesh functions give the placed nodes and links, then each node
 * adds up to two labels, measured with the layout's own fonts. paintedTexts and paintedMarks
 * report that same data scaled, without measuring again. Label boxes take the page's direction
 * while being laid out, whereas node centres are stored unmirrored and must go through at() when
 * read.
 */
#include "ui/widgets/mesh_map_layout.h"

#include <QFontMetricsF>
#include <QTextOption>

namespace mesh = mw::ui::mesh;

std::shared_ptr<MeshMapLayout> MeshMapLayout::layOut(const std::optional<mesh::Node>& self,
                                                     const MeshNodeList& peers, bool rtl,
                                                     const QFont& nameFont, const QFont& subFont,
                                                     const MwPaletteValues& pal) {
  auto laid = std::make_shared<MeshMapLayout>();
  laid->placed = mesh::place(self, peers.nodes());
  laid->links = mesh::links(peers.nodes());
  laid->rtl = rtl;
  laid->nameFont = nameFont;
  laid->subFont = subFont;
  const QFontMetricsF nameMetrics(laid->nameFont);
  const QFontMetricsF subMetrics(laid->subFont);
  // Each label on one line, clamped only to the canvas: it is elided only
  // when it is wider than the canvas itself.
  auto add = [&](const QString& text, const QFont& font, const QFontMetricsF& metrics,
                 const QColor& colour, QPointF anchor, bool flip) {
    // An empty text adds no label, so a label's index says nothing about the index of its node.
    if (text.isEmpty()) return;
    // Each label in its own direction, so a Latin name in an Arabic page
    // still reads left to right and is elided at its right end.
    const bool rtlText = text.isRightToLeft();
    const double width = metrics.horizontalAdvance(text);
    const auto box = mesh::labelBox(anchor.x(), width, flip, laid->rtl);
    const QString shown = box.elided ? metrics.elidedText(text, Qt::ElideRight, box.width) : text;
    Label label;
    label.text.setText(shown);
    label.text.setTextFormat(Qt::PlainText);
    label.colour = colour;
    QTextOption option;
    option.setTextDirection(rtlText ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    label.text.setTextOption(option);
    // This points at the font member passed in, so callers must pass the layout's own nameFont or
    // subFont, not layOut's arguments, which may be gone when the label is painted.
    label.font = &font;
    label.left = box.left;
    // The anchor lies on the text's baseline: with y 100 and an ascent of 12 the box starts at 88.
    label.top = anchor.y() - metrics.ascent();
    // Elided text can come out narrower than the box it was cut for, so it is measured again.
    label.width = box.elided ? metrics.horizontalAdvance(shown) : width;
    label.ownWidth = width;
    label.height = metrics.ascent() + metrics.descent();
    label.elided = box.elided;
    laid->labels.push_back(std::move(label));
  };
  for (const mesh::Placed& p : laid->placed) {
    const bool offline = p.node.status == mesh::Status::offline;
    add(p.node.name, laid->nameFont, nameMetrics, offline ? pal.textMuted : pal.text, p.nameAt,
        p.flip);
    add(p.node.subLabel, laid->subFont, subMetrics, pal.textMuted, p.subAt, p.flip);
  }
  return laid;
}

QVariantList MeshMapLayout::paintedTexts(double scale) const {
  QVariantList out;
  for (const Label& label : labels) {
    // QFont::pixelSize is -1 for a font sized in points, so the size reported here has a meaning
    // only for fonts sized in pixels.
    out.append(QVariantMap{{QStringLiteral("text"), label.text.text()},
                           {QStringLiteral("x"), label.left * scale},
                           {QStringLiteral("y"), label.top * scale},
                           {QStringLiteral("width"), label.width * scale},
                           {QStringLiteral("height"), label.height * scale},
                           {QStringLiteral("implicitWidth"), label.ownWidth * scale},
                           {QStringLiteral("truncated"), label.elided},
                           {QStringLiteral("color"), label.colour},
                           {QStringLiteral("pixelSize"), label.font->pixelSize() * scale},
                           {QStringLiteral("weight"), label.font->weight()}});
  }
  return out;
}

QVariantList MeshMapLayout::paintedMarks(double scale) const {
  QVariantList out;
  for (const mesh::Placed& p : placed) {
    // The disc and its ring, 3 wide.
    const double r = (p.isSelf ? 16 : p.node.status == mesh::Status::offline ? 9 : 11) + 1.5;
    const QPointF c = at(p.centre);
    // The 1.5 is half the ring's pen, which straddles the disc's edge. A peer that is not offline
    // has r = 12.5, so at scale 2 its square is 50 wide.
    out.append(QRectF((c.x() - r) * scale, (c.y() - r) * scale, 2 * r * scale, 2 * r * scale));
  }
  return out;
}
