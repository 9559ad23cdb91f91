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

struct FocusRing {
  bool visible = false;
  double spread = 0;
  QColor color;
};
FocusRing focusRing(int states);

}  // namespace mw::ui
