/*
 * Converts between the palette class and its plain value struct by expanding one colour list in
 * both directions. A colour added to MW_PALETTE_COLOURS is therefore copied both ways without an
 * edit here.
 */
#include "ui/mw_palette.h"

MwPalette::MwPalette(const MwPaletteValues& values) : isDark(values.isDark) {
#define MW_PALETTE_COPY(name, dark, light) name = values.name;
  MW_PALETTE_COLOURS(MW_PALETTE_COPY)
#undef MW_PALETTE_COPY
}

MwPalette::operator MwPaletteValues() const {
  MwPaletteValues values;
  values.isDark = isDark;
#define MW_PALETTE_COPY(name, dark, light) values.name = name;
  MW_PALETTE_COLOURS(MW_PALETTE_COPY)
#undef MW_PALETTE_COPY
  return values;
}

const MwPalette& MwPalette::dark() {
  static const MwPalette p(MwPaletteValues::dark());
  return p;
}

const MwPalette& MwPalette::light() {
  static const MwPalette p(MwPaletteValues::light());
  return p;
}

// Switches instead of mixing: 0.49 gives a, 0.5 gives b. The result refers to an argument, which
// must outlive it.
const MwPalette& MwPalette::lerp(const MwPalette& a, const MwPalette* b, double t) {
  if (b == nullptr || t < 0.5) return a;
  return *b;
}

bool MwPalette::operator==(const MwPalette& other) const {
  return MwPaletteValues(*this) == MwPaletteValues(other);
}
