/*
 * Holds the colour table as a macro that applies X to each row, and a plain struct whose fields
 * come from that table. Users of the table pass their own X to declare, fill, compare or expose
 * the colours, so a new row reaches all of those places without further edits. Values are
 * 0xAARRGGBB: barrier has alpha 0x99 in the dark column, 153 of 255 or 60 %, while the other rows
 * are opaque.
 */
#pragma once

#include <QColor>

// One row per colour: name, dark value, light value.
#define MW_PALETTE_COLOURS(X)                   \
  X(bg, 0xFF070B14, 0xFFF4F6FB)                 \
  X(surface, 0xFF0D1424, 0xFFFFFFFF)            \
  X(surfaceInset, 0xFF131C30, 0xFFEDF1F8)       \
  X(chrome, 0xFF0A101D, 0xFFEEF2F8)             \
  X(border, 0xFF1F2A44, 0xFFD8DFEB)             \
  X(divider, 0xFF1A2440, 0xFFE3E8F1)            \
  X(borderStrong, 0xFF2A3756, 0xFFC3CCDC)       \
  X(surfaceRaised, 0xFF26324F, 0xFFD3DAE6)      \
  X(text, 0xFFE6ECF7, 0xFF0B1222)               \
  X(textSoft, 0xFFB4BFD6, 0xFF334058)           \
  X(textMuted, 0xFF8A97B3, 0xFF56637E)          \
  X(textFaint, 0xFF4B5675, 0xFF98A3BA)          \
  X(cyan, 0xFF22D3EE, 0xFF22D3EE)               \
  X(onCyan, 0xFF04131A, 0xFF04131A)             \
  X(cyanText, 0xFF67E8F9, 0xFF0E7490)           \
  X(violet, 0xFFA855F7, 0xFFA855F7)             \
  X(onViolet, 0xFF0B0414, 0xFF0B0414)           \
  X(violetText, 0xFFD8B4FE, 0xFF7E22CE)         \
  X(violetTextStrong, 0xFFE9D5FF, 0xFF581C87)   \
  X(violetMuted, 0xFFC4A6F0, 0xFF6D4E99)        \
  X(violetSoft, 0xFFC084FC, 0xFF9333EA)         \
  X(green, 0xFF34D399, 0xFF10B981)              \
  X(greenText, 0xFF6EE7B7, 0xFF047857)          \
  X(amber, 0xFFFBBF24, 0xFFF59E0B)              \
  X(amberText, 0xFFFCD34D, 0xFF92400E)          \
  X(red, 0xFFF87171, 0xFFEF4444)                \
  X(redText, 0xFFFCA5A5, 0xFFB91C1C)            \
  X(canvas, 0xFF0B1120, 0xFFF8FAFD)             \
  X(meshOffline, 0xFF4B5675, 0xFF98A3BA)        \
  X(meshEdge, 0xFF2A3550, 0xFFCBD3E1)           \
  X(cyanSurface, 0xFF0B1726, 0xFFE9F8FC)        \
  X(cyanBorder, 0xFF164E63, 0xFF9FE3F2)         \
  X(redBorder, 0xFF3A2430, 0xFFF1C2C2)          \
  X(gamingSurface, 0xFF110B1F, 0xFFF7F1FF)      \
  X(gamingBorderStrong, 0xFF6B21A8, 0xFFC4A6F0) \
  X(gamingStripeA, 0xFF2A1748, 0xFFE9D8FD)      \
  X(gamingStripeB, 0xFF241340, 0xFFDFC9FB)      \
  X(gamingPill, 0xFF1A1230, 0xFFEFE6FD)         \
  X(gamingBorder, 0xFF4C2A7A, 0xFFC9B1EC)       \
  X(gamingBg, 0xFF08060F, 0xFFF8F4FE)           \
  X(gamingTextMuted, 0xFFA99BC4, 0xFF6E5C8F)    \
  X(gamingSurfaceAlt, 0xFF150E26, 0xFFF1EAFC)   \
  X(gamingDivider, 0xFF3B2366, 0xFFD8C6F3)      \
  X(gamingTrack, 0xFF1E1633, 0xFFE7DDF8)        \
  X(barrier, 0x9903060C, 0x66101828)

// The colours of one of the app's two palettes as plain values, for code
// that runs off the UI thread and without QML (the mesh map's worker jobs);
// MwPalette is their face in QML.
struct MwPaletteValues {
  // A default-constructed value has this flag set but invalid colours, so it does not equal
  // dark(). Take a filled palette from dark() or light().
  bool isDark = true;
// Turns the bg row into "QColor bg;". The two values are ignored here and are read when the
// palettes are built.
#define MW_PALETTE_FIELD(name, dark, light) QColor name;
  MW_PALETTE_COLOURS(MW_PALETTE_FIELD)
#undef MW_PALETTE_FIELD

  static const MwPaletteValues& dark();
  // Both accessors return a reference to a function-local static, built on first use. C++ guards
  // that first call against concurrent threads, and the object stays put until the process exits.
  static const MwPaletteValues& light();

  // Compares the flag and each colour, so the two palettes differ even though rows such as cyan
  // hold the same value in both.
  bool operator==(const MwPaletteValues& other) const;
};
