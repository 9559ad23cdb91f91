/*
 * Supplies the measurements and colours of chips, toggles, checkboxes and segmented controls.
 * Sizes come from fixed tables, and colours mostly from the palette, with hover and press passed
 * in as state bits.
 */
#include "ui/widgets/control_style.h"

#include "ui/interaction_states.h"
#include "ui/mw_palette.h"

namespace {
constexpr QRgb kOnCyan = 0xFF04131A;
}  // namespace

namespace mw::ui {

ChipMetrics chipMetrics(MwChipSize size) {
  switch (size) {
    case MwChipSize::Sm:
      // The values follow the field order of ChipMetrics: padH, padV, fontSize, dot, gap.
      return {10, 5, 12, 7, 6};
    case MwChipSize::Xs:
      return {8, 3, 11, 6, 6};
    case MwChipSize::Md:
      break;
  }
  return {12, 6, 12, 7, 8};
}

ToggleMetrics toggleMetrics(bool large) {
  // The knob and its padding fill the track height, 24 + 2 * 4 = 32 and 20 + 2 * 3 = 26, so these
  // numbers have to change together.
  return large ? ToggleMetrics{56, 32, 4, 24} : ToggleMetrics{44, 26, 3, 20};
}

QColor toggleTrack(const MwPalette& pal, bool on, int states) {
  return stateColor(pal, on ? pal.cyan : pal.borderStrong, states);
}

QColor toggleKnob(const MwPalette& pal, bool on) {
  return on ? QColor::fromRgba(kOnCyan) : pal.textMuted;
}

// The small toggle's knob moves between 3 and 44 - 3 - 20 = 21, the large one's between 4 and 28.
double toggleKnobX(bool on, bool large, bool rtl) {
  const ToggleMetrics m = toggleMetrics(large);
  const double start = m.padding;
  const double end = m.trackWidth - m.padding - m.knob;
  // On sits at the end edge, which is the left one in right-to-left text.
  return on != rtl ? end : start;
}

double checkRadius(double size) {
  // A size of exactly 18 still gets the smaller radius.
  return size > 18 ? 5 : 4;
}

std::array<QPointF, 3> checkMarkPoints() {
  return {QPointF(0.24, 0.52), QPointF(0.42, 0.70), QPointF(0.77, 0.32)};
}

QColor checkBorder(const MwPalette& pal, int states) {
  return (states & MwStates::hovered) ? pal.textMuted : pal.textFaint;
}

SegmentedStyle segmentedStyle(MwSegmentedStyle style, const MwPalette& pal) {
  switch (style) {
    case MwSegmentedStyle::NeutralStrong:
      return {pal.surfaceInset, {}, 3, 12, 9, pal.surfaceRaised, pal.text, 600};
    case MwSegmentedStyle::Accent:
      return {pal.surface, pal.border, 4, 12, 9, pal.cyan, QColor::fromRgba(kOnCyan), 700};
    case MwSegmentedStyle::Neutral:
      break;
  }
  return {pal.surfaceInset, {}, 3, 10, 8, pal.border, pal.text, 600};
}

QColor segmentFill(MwSegmentedStyle style, const MwPalette& pal, bool selected, int states) {
  // Returns before the hover test, so a selected segment keeps its fill under the pointer.
  if (selected) return segmentedStyle(style, pal).selectedFill;
  if (states & MwStates::hovered) {
    QColor c = pal.text;
    c.setAlphaF(0.04f);
    return c;
  }
  return QColor(Qt::transparent);
}

}  // namespace mw::ui
