/*
 * Measures cell texts and caches their widths per font face. prepare() sets up the fonts and drops
 * outdated widths; advance() then answers from the cache, or measures and stores. For work on
 * several threads, parts() hands out snapshots that collect new widths on their own, and keep()
 * merges these back afterwards, so no part writes to the shared slots.
 */
#include "cell_widths.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "l10n/app_language.h"
#include "ui/mw_type.h"

namespace {

// Made as the theme makes them, from the direction alone, so a worker
// thread can make its own.
QFont faceFont(CellWidths::Face face, bool rtl) {
  const MwType type(rtl);
  switch (face) {
    case CellWidths::Name:
      return type.body(14, 600);
    case CellWidths::Suffix:
      return type.body(12, 500);
    case CellWidths::Chip:
      return type.body(11);
    case CellWidths::Body:
      return type.body(14);
    case CellWidths::Mono:
      return type.mono(14);
    case CellWidths::Header: {
      QFont font = type.body(12, 500);
      // Extra spacing would pull apart the joined letters of a script such as Arabic, so
      // right-to-left text gets none.
      font.setLetterSpacing(QFont::AbsoluteSpacing, rtl ? 0 : 0.48);
      return font;
    }
    case CellWidths::kFaces:
      break;
  }
  return type.body(14);
}

}  // namespace

void CellWidths::prepare(qsizetype texts) {
  // With 100 texts a face may hold 456 widths; at 457 the next call empties it. The font and its
  // metrics still fit then and are kept.
  const qsizetype limit = 2 * texts + 256;
  rtl_ = AppLanguage::instance()->rtl();
  for (int face = 0; face < kFaces; ++face) {
    Slot& slot = slots_[static_cast<std::size_t>(face)];
    QFont font = faceFont(static_cast<Face>(face), rtl_);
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
  // Covers a first use without prepare(). It fills the slots in place, so the reference taken
  // above stays valid.
  if (!slot.metrics) prepare(0);
  const auto known = slot.widths.constFind(text);
  if (known != slot.widths.constEnd()) return *known;
  const qreal width = slot.metrics->horizontalAdvance(text);
  slot.widths.insert(text, width);
  return width;
}

CellWidths::Part::Part(const CellWidths& all, bool measures) : rtl_(all.rtl_), measures_(measures) {
  // QHash shares its data until one side is written to, so these copies are cheap and later
  // inserts into the cache do not show here.
  for (std::size_t face = 0; face < known_.size(); ++face) known_[face] = all.slots_[face].widths;
}

qreal CellWidths::Part::advance(Face face, const QString& text) {
  const auto at = static_cast<std::size_t>(face);
  const QHash<QString, qreal>& known = known_[at];
  if (const auto it = known.constFind(text); it != known.constEnd()) return *it;
  QHash<QString, qreal>& found = found_[at];
  if (const auto it = found.constFind(text); it != found.constEnd()) return *it;
  if (!measures_) {
    // Nothing is stored for the text, so asking again counts it again; comparing misses() before
    // and after a cell's texts tells whether any was lacking.
    ++misses_;
    return 0;
  }
  std::optional<QFontMetricsF>& metrics = metrics_[at];
  if (!metrics) metrics.emplace(faceFont(face, rtl_));
  const qreal width = metrics->horizontalAdvance(text);
  found.insert(text, width);
  return width;
}

std::vector<CellWidths::Part> CellWidths::parts(qsizetype count, bool measure) const {
  // A count of zero or less still gives one part, so index 0 exists.
  return std::vector<Part>(static_cast<std::size_t>(std::max<qsizetype>(count, 1)),
                           Part(*this, measure));
}

void CellWidths::keep(std::vector<Part>&& parts) {
  for (Part& part : parts) {
    // Measured in the other direction's faces, before a change of language.
    if (part.rtl_ != rtl_) continue;
    for (std::size_t face = 0; face < slots_.size(); ++face) {
      QHash<QString, qreal>& widths = slots_[face].widths;
      const QHash<QString, qreal>& found = part.found_[face];
      // Two parts may have measured the same text; the later insert then replaces an equal width.
      for (auto it = found.constBegin(); it != found.constEnd(); ++it)
        widths.insert(it.key(), it.value());
    }
  }
}
