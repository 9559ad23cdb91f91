#include "ui/mw_tone.h"

#include <array>
#include <utility>

#include "ui/mw_palette.h"

namespace {

constexpr QRgb kCyan = 0xFF22D3EE;
constexpr QRgb kViolet = 0xFFA855F7;

QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

}  // namespace

MwTone toneFromName(QStringView name) {
  static const std::array<std::pair<const char*, MwTone>, 6> names{{
      {"direct", MwTone::direct},
      {"relay", MwTone::relay},
      {"offline", MwTone::offline},
      {"cyan", MwTone::cyan},
      {"violet", MwTone::violet},
      {"neutral", MwTone::neutral},
  }};
  for (const auto& [text, tone] : names) {
    if (name == QLatin1String(text)) return tone;
  }
  return MwTone::neutral;
}

namespace MwToneColors {

QColor fill(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::direct:
      return pal.green;
    case MwTone::relay:
      return pal.amber;
    case MwTone::offline:
      return pal.red;
    case MwTone::cyan:
      return QColor::fromRgba(kCyan);
    case MwTone::violet:
      return QColor::fromRgba(kViolet);
    case MwTone::neutral:
      break;
  }
  return pal.textFaint;
}

QColor text(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::direct:
      return pal.greenText;
    case MwTone::relay:
      return pal.amberText;
    case MwTone::offline:
      return pal.redText;
    case MwTone::cyan:
      return pal.cyanText;
    case MwTone::violet:
      return pal.violetText;
    case MwTone::neutral:
      break;
  }
  return pal.textSoft;
}

QColor tint(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::violet:
      return withAlpha(fill(tone, pal), 0.16);
    case MwTone::neutral:
      return pal.surfaceInset;
    default:
      return withAlpha(fill(tone, pal), 0.12);
  }
}

QColor tagTint(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::direct:
      return withAlpha(pal.green, 0.14);
    case MwTone::relay:
      return withAlpha(pal.amber, 0.12);
    case MwTone::offline:
      return withAlpha(pal.red, 0.12);
    case MwTone::cyan:
      return withAlpha(QColor::fromRgba(kCyan), 0.1);
    case MwTone::violet:
      return withAlpha(QColor::fromRgba(kViolet), 0.14);
    case MwTone::neutral:
      break;
  }
  return pal.surfaceInset;
}

QColor tagText(MwTone tone, const MwPalette& pal) {
  if (tone == MwTone::violet) return pal.violetTextStrong;
  return text(tone, pal);
}

}  // namespace MwToneColors
