#include "devices_table.h"

#include <QJSEngine>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<double, 6> kFlex{26, 13, 15, 19, 14, 16};

}  // namespace

DevicesTable* DevicesTable::create(QQmlEngine*, QJSEngine*) {
  static DevicesTable* table = new DevicesTable();
  QJSEngine::setObjectOwnership(table, QJSEngine::CppOwnership);
  return table;
}

double DevicesTable::tableWidth(double available) const {
  return std::max(available, kMinimumWidth);
}

QVariantList DevicesTable::columnWidths(double tableWidth) const {
  double total = 0;
  for (double f : kFlex) total += f;
  QVariantList out;
  for (double f : kFlex) out.append(tableWidth * f / total);
  return out;
}
