#pragma once

#include <QColor>
#include <QStringView>

class MwPalette;

// Status tones of chips, tags, dots and the mesh map. This device is shown
// cyan, gaming violet.
enum class MwTone { direct, relay, offline, cyan, violet, neutral };

// QML names tones by their enumerator name; anything else is neutral.
MwTone toneFromName(QStringView name);

namespace MwToneColors {
QColor fill(MwTone tone, const MwPalette& pal);
QColor text(MwTone tone, const MwPalette& pal);
// Background of a status chip.
QColor tint(MwTone tone, const MwPalette& pal);
// Tags carry a slightly different tint table of their own.
QColor tagTint(MwTone tone, const MwPalette& pal);
QColor tagText(MwTone tone, const MwPalette& pal);
}  // namespace MwToneColors
