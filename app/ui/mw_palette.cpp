#include "ui/mw_palette.h"

namespace {

MwPalette make(bool isDark) {
  MwPalette p;
  p.isDark = isDark;
#define MW_PALETTE_INIT(name, dark, light) \
  p.name = QColor::fromRgba(static_cast<QRgb>(isDark ? (dark) : (light)));
  MW_PALETTE_COLOURS(MW_PALETTE_INIT)
#undef MW_PALETTE_INIT
  return p;
}

}  // namespace

const MwPalette& MwPalette::dark() {
  static const MwPalette p = make(true);
  return p;
}

const MwPalette& MwPalette::light() {
  static const MwPalette p = make(false);
  return p;
}

const MwPalette& MwPalette::lerp(const MwPalette& a, const MwPalette* b, double t) {
  if (b == nullptr || t < 0.5) return a;
  return *b;
}

bool MwPalette::operator==(const MwPalette& other) const {
  bool same = isDark == other.isDark;
#define MW_PALETTE_EQ(name, dark, light) same = same && name == other.name;
  MW_PALETTE_COLOURS(MW_PALETTE_EQ)
#undef MW_PALETTE_EQ
  return same;
}
