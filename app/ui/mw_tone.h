#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

class MwPalette;

// The one set of tones the app colours by (`Tone.Green` in QML): status
// chips, tags, dots, badges, table cells and the mesh map. A view-model
// decides the tone; the page asks the theme for its colours.
//   Green, Amber, Red: a direct, relayed or failing state; Cyan: this device;
//   Violet: gaming; Neutral: no state.
//   Text, Soft, Muted, Faint: the text scale, for text that carries no state;
//   VioletMuted: secondary gaming text; VioletStrong: a solid violet badge.
namespace Tone {
Q_NAMESPACE
QML_ELEMENT
enum class Value {
  Green,
  Amber,
  Red,
  Cyan,
  Violet,
  Neutral,
  Text,
  Soft,
  Muted,
  Faint,
  VioletMuted,
  VioletStrong
};
Q_ENUM_NS(Value)
}  // namespace Tone

using MwTone = Tone::Value;

namespace MwToneColors {
QColor fill(MwTone tone, const MwPalette& pal);
QColor text(MwTone tone, const MwPalette& pal);
// Background of a status chip.
QColor tint(MwTone tone, const MwPalette& pal);
// Tags carry a slightly different tint table of their own.
QColor tagTint(MwTone tone, const MwPalette& pal);
QColor tagText(MwTone tone, const MwPalette& pal);
// Count badges of the navigation: transparent for the text tones.
QColor badgeTint(MwTone tone, const MwPalette& pal);
// The words on a navigation badge of that tone.
QColor badgeText(MwTone tone, const MwPalette& pal);
// Background of a table cell: a green, amber or red state, else the inset.
QColor cellTint(MwTone tone, const MwPalette& pal);
// Border of an outlined control in a tone: the palette's red and cyan
// borders, the strong neutral border for the tones that have none.
QColor border(MwTone tone, const MwPalette& pal);
}  // namespace MwToneColors
