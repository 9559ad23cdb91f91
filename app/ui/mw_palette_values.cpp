/*
 * Expands the colour table three ways: into a builder that picks one column, into the two shared
 * palettes it fills, and into a field-by-field comparison.
 */
#include "ui/mw_palette_values.h"

namespace {

MwPaletteValues make(bool isDark) {
  MwPaletteValues p;
  p.isDark = isDark;
// fromRgba keeps the top byte as alpha; a plain QColor(QRgb) would drop it and turn the
// translucent barrier opaque.
#define MW_PALETTE_INIT(name, dark, light) \
  p.name = QColor::fromRgba(static_cast<QRgb>(isDark ? (dark) : (light)));
  MW_PALETTE_COLOURS(MW_PALETTE_INIT)
#undef MW_PALETTE_INIT
  return p;
}

}  // namespace

const MwPaletteValues& MwPaletteValues::dark() {
  static const MwPaletteValues p = make(true);
  return p;
}

const MwPaletteValues& MwPaletteValues::light() {
  static const MwPaletteValues p = make(false);
  return p;
}

bool MwPaletteValues::operator==(const MwPaletteValues& other) const {
  bool same = isDark == other.isDark;
#define MW_PALETTE_EQ(name, dark, light) same = same && name == other.name;
  MW_PALETTE_COLOURS(MW_PALETTE_EQ)
#undef MW_PALETTE_EQ
  return same;
}
