#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

class MwPalette;

// Status tones of chips, tags, dots and the mesh map (`Tone.Direct` in QML).
// This device is shown cyan, gaming violet.
namespace Tone {
Q_NAMESPACE
QML_ELEMENT
enum class Value { Direct, Relay, Offline, Cyan, Violet, Neutral };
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
}  // namespace MwToneColors
