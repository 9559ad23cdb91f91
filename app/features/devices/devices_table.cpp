#include "devices_table.h"

#include <QJSEngine>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 6> kFlex{26, 13, 15, 19, 14, 16};

}  // namespace

DevicesTable::Needs DevicesTable::needsOf(const Cells& c, CellWidths::Part& widths) {
  // The name cell: 20 px before, 12 after; "· this device" 4 px on, the chip
  // 8 px on. The last cell keeps 20 px at its end, the others 12 a side.
  double first = 32 + widths.advance(CellWidths::Name, c.name);
  if (!c.suffix.isEmpty()) first += 4 + widths.advance(CellWidths::Suffix, c.suffix);
  if (!c.chip.isEmpty()) first += 8 + 16 + widths.advance(CellWidths::Chip, c.chip);
  const auto cell = [&](CellWidths::Face face, const QString& text, double padding) {
    return std::ceil(widths.advance(face, text)) + padding;
  };
  return {std::ceil(first),
          cell(CellWidths::Mono, c.meshIp, 24),
          cell(CellWidths::Body, c.os, 24),
          cell(c.connectionMono ? CellWidths::Mono : CellWidths::Body, c.connection, 24),
          cell(CellWidths::Body, c.roles, 24),
          cell(CellWidths::Body, c.shared, 32)};
}

DevicesTable::Needs DevicesTable::headerNeeds(const QStringList& titles, CellWidths& widths) {
  Needs out{};
  for (qsizetype i = 0; i < titles.size() && i < kColumns; ++i)
    out[static_cast<std::size_t>(i)] = std::ceil(widths.advance(CellWidths::Header, titles[i])) +
                                       (i == 0 || i == kColumns - 1 ? 32 : 24);
  return out;
}

DevicesTable::Needs DevicesTable::widest(const Needs& a, const Needs& b) {
  Needs out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::max(a[i], b[i]);
  return out;
}

DevicesTable* DevicesTable::create(QQmlEngine*, QJSEngine*) {
  static DevicesTable* table = new DevicesTable();
  QJSEngine::setObjectOwnership(table, QJSEngine::CppOwnership);
  return table;
}

double DevicesTable::tableWidth(double available) const {
  return std::max(available, kMinimumWidth);
}

QList<qreal> DevicesTable::widths(double tableWidth, const QList<qreal>& needs) {
  double total = 0;
  for (double f : kFlex) total += f;
  QList<qreal> out;
  for (double f : kFlex) out.append(tableWidth * f / total);
  if (needs.size() != kColumns) return out;
  // What the columns lack of their needs, and what the others can spare.
  double lacking = 0;
  double spare = 0;
  for (int i = 0; i < kColumns; ++i) {
    const double need = std::isfinite(needs[i]) ? std::max(0.0, needs[i]) : 0.0;
    lacking += std::max(0.0, need - out[i]);
    spare += std::max(0.0, out[i] - need);
  }
  if (lacking <= 0 || spare <= 0) return out;
  // Spare enough: every column gets its need, the others give in proportion
  // to what they spare. Too little: the others shrink to their needs, and
  // what they leave goes first to the columns that lack least, so an address
  // a few pixels short reads whole; the ones that lack more share the rest
  // evenly and elide.
  const double given = std::min(lacking, spare);
  std::array<double, kColumns> lack{};
  for (int i = 0; i < kColumns; ++i) {
    const double need = std::isfinite(needs[i]) ? std::max(0.0, needs[i]) : 0.0;
    lack[i] = std::max(0.0, need - out[i]);
    if (need < out[i]) out[i] -= (out[i] - need) * given / spare;
  }
  std::array<int, kColumns> order{};
  for (int i = 0; i < kColumns; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lack[a] < lack[b]; });
  double left = given;
  int waiting = 0;
  for (double l : lack) waiting += l > 0;
  for (int i : order) {
    if (lack[i] <= 0) continue;
    const double share = std::min(lack[i], left / waiting--);
    out[i] += share;
    left -= share;
  }
  return out;
}

bool DevicesTable::overfull(double tableWidth, const QList<qreal>& needs) const {
  double total = 0;
  for (qreal need : needs) total += std::isfinite(need) ? std::max<qreal>(0, need) : 0;
  return total > tableWidth;
}

QVariantList DevicesTable::columnWidths(double tableWidth, const QList<qreal>& needs) const {
  QVariantList out;
  for (qreal w : widths(tableWidth, needs)) out.append(w);
  return out;
}
