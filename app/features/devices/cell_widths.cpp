#include "cell_widths.h"

#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/models/in_parts.h"
#include "ui/mw_theme.h"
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
      font.setLetterSpacing(QFont::AbsoluteSpacing, rtl ? 0 : 0.48);
      return font;
    }
    case CellWidths::kFaces:
      break;
  }
  return type.body(14);
}

// Below this many unseen texts a worker costs more than it saves.
constexpr qsizetype kTextsPerWorker = 1024;
constexpr qsizetype kMostWorkers = 4;

}  // namespace

void CellWidths::prepare(qsizetype texts) {
  const qsizetype limit = 2 * texts + 256;
  rtl_ = MwTheme::instance()->rtl();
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
  if (!slot.metrics) prepare(0);
  const auto known = slot.widths.constFind(text);
  if (known != slot.widths.constEnd()) return *known;
  const qreal width = slot.metrics->horizontalAdvance(text);
  slot.widths.insert(text, width);
  return width;
}

void CellWidths::measureAhead(Face face, const QStringList& texts) {
  Slot& slot = slots_[static_cast<std::size_t>(face)];
  if (!slot.metrics) prepare(0);
  QStringList unseen;
  for (const QString& text : texts)
    if (!slot.widths.contains(text)) unseen.append(text);
  const qsizetype parts = std::min(kMostWorkers + 1, unseen.size() / kTextsPerWorker);
  if (parts < 2) return;
  // Each part writes its own span of `widths`; `unseen` is only read.
  std::vector<qreal> widths(static_cast<std::size_t>(unseen.size()));
  const auto measure = [&unseen = std::as_const(unseen), &widths](const QFontMetricsF& metrics,
                                                                  qsizetype begin, qsizetype end) {
    for (qsizetype i = begin; i < end; ++i)
      widths[static_cast<std::size_t>(i)] = metrics.horizontalAdvance(unseen.at(i));
  };
  const auto first = [&](qsizetype part) { return unseen.size() * part / parts; };
  QThread* const here = QThread::currentThread();
  const bool rtl = rtl_;
  runInParts(parts, [&](qsizetype part) {
    if (QThread::currentThread() == here)
      measure(*slot.metrics, first(part), first(part + 1));
    else
      measure(QFontMetricsF(faceFont(face, rtl)), first(part), first(part + 1));
  });
  slot.widths.reserve(slot.widths.size() + unseen.size());
  for (qsizetype i = 0; i < unseen.size(); ++i)
    slot.widths.insert(unseen.at(i), widths[static_cast<std::size_t>(i)]);
}
