/*
 * Derives a button's colours and measurements from its kind, size and state. buttonColors gives
 * the look at rest, and buttonFill starts from that background and applies the interaction states.
 */
#include "ui/widgets/button_style.h"

#include "ui/interaction_states.h"
#include "ui/mw_palette.h"

namespace mw::ui {

ButtonColors buttonColors(MwButtonKind kind, const MwPalette& pal) {
  const QColor clear(Qt::transparent);
  switch (kind) {
    case MwButtonKind::Primary:
      return {QColor::fromRgba(0xFF22D3EE), QColor::fromRgba(0xFF04131A), {}};
    case MwButtonKind::Gaming:
      return {QColor::fromRgba(0xFFA855F7), QColor::fromRgba(0xFF0B0414), {}};
    case MwButtonKind::Outline:
      return {clear, pal.text, pal.borderStrong};
    case MwButtonKind::OutlineViolet:
      return {clear, pal.violetTextStrong, pal.gamingBorder};
    case MwButtonKind::OutlineCyan:
      return {clear, pal.cyanText, QColor::fromRgba(0xFF22D3EE)};
    case MwButtonKind::Danger:
      return {clear, pal.redText, pal.redBorder};
    case MwButtonKind::Ghost:
      break;
  }
  return {clear, pal.textSoft, {}};
}

QColor buttonFill(MwButtonKind kind, const MwPalette& pal, int states) {
  const QColor background = buttonColors(kind, pal).background;
  // The alpha picks the path: the filled kinds go through stateColor, while the clear ones get a
  // thin veil of the text colour.
  if (background.alpha() != 0) return stateColor(pal, background, states);
  QColor veil = pal.text;
  // Tested before hovered, since a pressed button is usually hovered as well and the stronger veil
  // has to win.
  if (states & MwStates::pressed) {
    veil.setAlphaF(0.1f);
  } else if (states & MwStates::hovered) {
    veil.setAlphaF(0.05f);
  } else {
    return QColor(Qt::transparent);
  }
  return veil;
}

double buttonRadius(double height) {
  return height >= 52 ? 14 : 12;
}
double buttonSidePadding(double height) {
  return height >= 52 ? 18 : 20;
}
double buttonIconSize(double fontSize) {
  return fontSize >= 15 ? 20 : 16;
}
double buttonOpacity(bool enabled, bool loading) {
  // A loading button keeps full opacity even when disabled; only one that is disabled and idle
  // dims.
  return enabled || loading ? 1.0 : 0.45;
}

QString badgeText(int count) {
  if (count <= 0) return {};
  if (count >= 100) return QStringLiteral("99+");
  return QString::number(count);
}

// For an icon centred in its box, boxSize / 2 - iconSize / 2 is the gap around it, and the badge
// starts 6 before the icon's top: box 44 and icon 20 give 22 - 10 - 6 = 6. An icon nearly as large
// as the box gives a negative offset, outside the box.
double badgeTop(double boxSize, double iconSize) {
  return boxSize / 2 - iconSize / 2 - 6;
}
double badgeEnd(double boxSize, double iconSize) {
  return boxSize / 2 - iconSize / 2 - 8;
}

}  // namespace mw::ui
