#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "ui/mw_palette_values.h"

// The app's two palettes. A value type: QML reads it as MwTheme.pal.<colour>.
class MwPalette {
  Q_GADGET
  // Registered so the QML tools know the type of MwTheme.pal.
  QML_VALUE_TYPE(mwPalette)
  Q_PROPERTY(bool isDark MEMBER isDark CONSTANT)
#define MW_PALETTE_PROPERTY(name, dark, light) Q_PROPERTY(QColor name MEMBER name CONSTANT)
  MW_PALETTE_COLOURS(MW_PALETTE_PROPERTY)
#undef MW_PALETTE_PROPERTY

 public:
  bool isDark = true;
#define MW_PALETTE_FIELD(name, dark, light) QColor name;
  MW_PALETTE_COLOURS(MW_PALETTE_FIELD)
#undef MW_PALETTE_FIELD

  MwPalette() = default;
  explicit MwPalette(const MwPaletteValues& values);
  // What code off the UI thread takes (the mesh map's jobs).
  operator MwPaletteValues() const;

  static const MwPalette& dark();
  static const MwPalette& light();

  // The theme animation does not blend palettes: it jumps at the midpoint.
  static const MwPalette& lerp(const MwPalette& a, const MwPalette* b, double t);

  bool operator==(const MwPalette& other) const;
};

Q_DECLARE_METATYPE(MwPalette)
