#include "ui/mw_type.h"

#include <algorithm>
#include <cmath>

namespace {

QFont make(const QStringList& families, double size, int weight) {
  QFont f;
  f.setFamilies(families);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return f;
}

}  // namespace

QStringList MwType::displayFamilies() {
  return {kDisplayFamily, kBodyFamily, kMonoFamily};
}
QStringList MwType::bodyFamilies() {
  return {kBodyFamily, kMonoFamily};
}
QStringList MwType::monoFamilies() {
  return {kMonoFamily, kBodyFamily};
}

QFont MwType::display(double size, int weight) const {
  QFont f = make(displayFamilies(), size, weight);
  // Tight tracking suits Latin headings; Arabic joins must not be spread.
  f.setLetterSpacing(QFont::AbsoluteSpacing, rtl_ ? 0.0 : -0.02 * size);
  return f;
}

QFont MwType::body(double size, int weight) const {
  return make(bodyFamilies(), size, weight);
}

QFont MwType::mono(double size, int weight) const {
  // Shaped, as the other styles: the mono face has no Arabic, its fallback
  // (the body face) must join the letters, and Qt leaves Arabic unshaped
  // under PreferNoShaping. Qt 6.4 cannot switch single OpenType features
  // off, so the mono face's contextual alternates ("->", "::") show in Latin.
  return make(monoFamilies(), size, weight);
}
