#pragma once

#include <QColor>

class MwPalette;

// The interaction states a pressable hands to its content, as bit flags so
// QML can pass them around as one number.
namespace MwStates {
enum : int {
  hovered = 1 << 0,
  pressed = 1 << 1,
  focused = 1 << 2,
  disabled = 1 << 3,
  selected = 1 << 4,
};
}  // namespace MwStates

namespace mw::ui {

// `over` composited onto `base` (source-over, straight alpha).
QColor alphaBlend(const QColor& over, const QColor& base);

// Pressed darkens or lightens by 12%, hovered by 6%; pressed wins.
QColor stateColor(const MwPalette& pal, const QColor& base, int states);

// The colour that shows keyboard focus, opaque: the ring's and a focused
// field's outline, at 3:1 on the palette's surfaces.
QColor focusColor(const MwPalette& pal);

// The keyboard focus ring of a control whose box is filled with `fill`:
// drawn while `focused` is in the states, spread 2 px around the box. Its
// colour reads at 3:1 on the palette's surfaces (the cyan ink of the light
// palette, the cyan of the dark one), and around a box filled with a colour
// close to its own (a primary button) it stands `gap` px off the box, so
// what surrounds the control shows on both sides of it.
struct FocusRing {
  bool visible = false;
  double spread = 0;
  QColor color;
  double gap = 0;
};
FocusRing focusRing(const MwPalette& pal, int states, const QColor& fill = Qt::transparent);

// The contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace mw::ui
