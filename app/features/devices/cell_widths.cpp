#include "cell_widths.h"

#include "ui/mw_theme.h"

namespace {

QFont faceFont(CellWidths::Face face) {
  const MwTheme* theme = MwTheme::instance();
  switch (face) {
    case CellWidths::Name:
      return theme->body(14, 600);
    case CellWidths::Suffix:
      return theme->body(12, 500);
    case CellWidths::Chip:
      return theme->body(11);
    case CellWidths::Body:
      return theme->body(14);
    case CellWidths::Mono:
      return theme->mono(14);
    case CellWidths::Header: {
      QFont font = theme->body(12, 500);
      font.setLetterSpacing(QFont::AbsoluteSpacing, theme->rtl() ? 0 : 0.48);
      return font;
    }
    case CellWidths::kFaces:
      break;
  }
  return theme->body(14);
}

}  // namespace

void CellWidths::prepare(qsizetype texts) {
  const qsizetype limit = 2 * texts + 256;
  for (int face = 0; face < kFaces; ++face) {
    Slot& slot = slots_[static_cast<std::size_t>(face)];
    QFont font = faceFont(static_cast<Face>(face));
    if (!slot.metrics || font != slot.font) {
      slot.font = std::move(font);
      slot.metrics.emplace(slot.font);
      slot.widths.clear();
    } else if (slot.widths.size() > limit) {
      slot.widths.clear();
    }
  }
}

qreal CellWidths::advance(Face face, const QString& text) {
  Slot& slot = slots_[static_cast<std::size_t>(face)];
  if (!slot.metrics) prepare(0);
  const auto known = slot.widths.constFind(text);
  if (known != slot.widths.constEnd()) return *known;
  const qreal width = slot.metrics->horizontalAdvance(text);
  slot.widths.insert(text, width);
  return width;
}
