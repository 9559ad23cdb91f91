#include "ui/mw_tone.h"

#include "ui/mw_palette.h"

namespace {

constexpr QRgb kCyan = 0xFF22D3EE;
constexpr QRgb kViolet = 0xFFA855F7;

QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

}  // namespace

namespace MwToneColors {

QColor fill(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Direct:
      return pal.green;
    case MwTone::Relay:
      return pal.amber;
    case MwTone::Offline:
      return pal.red;
    case MwTone::Cyan:
      return QColor::fromRgba(kCyan);
    case MwTone::Violet:
      return QColor::fromRgba(kViolet);
    case MwTone::Neutral:
      break;
  }
  return pal.textFaint;
}

QColor text(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Direct:
      return pal.greenText;
    case MwTone::Relay:
      return pal.amberText;
    case MwTone::Offline:
      return pal.redText;
    case MwTone::Cyan:
      return pal.cyanText;
    case MwTone::Violet:
      return pal.violetText;
    case MwTone::Neutral:
      break;
  }
  return pal.textSoft;
}

QColor tint(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Violet:
      return withAlpha(fill(tone, pal), 0.16);
    case MwTone::Neutral:
      return pal.surfaceInset;
    default:
      return withAlpha(fill(tone, pal), 0.12);
  }
}

QColor tagTint(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Direct:
      return withAlpha(pal.green, 0.14);
    case MwTone::Relay:
      return withAlpha(pal.amber, 0.12);
    case MwTone::Offline:
      return withAlpha(pal.red, 0.12);
    case MwTone::Cyan:
      return withAlpha(QColor::fromRgba(kCyan), 0.1);
    case MwTone::Violet:
      return withAlpha(QColor::fromRgba(kViolet), 0.14);
    case MwTone::Neutral:
      break;
  }
  return pal.surfaceInset;
}

QColor tagText(MwTone tone, const MwPalette& pal) {
  if (tone == MwTone::Violet) return pal.violetTextStrong;
  return text(tone, pal);
}

}  // namespace MwToneColors
