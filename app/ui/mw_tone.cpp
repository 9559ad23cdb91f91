/*
 * Turns a tone and a palette into the colour for one visual role: fill, ink, chip, tag, badge,
 * cell or border. Nothing is stored between calls, so after a palette change the caller has to ask
 * again. The translucent backgrounds are a solid colour with its alpha lowered, and so take on
 * some of what lies beneath them. Tones that get no colour of their own in a switch fall to the
 * neutral colour returned at its end.
 */
#include "ui/mw_tone.h"

#include "ui/mw_palette.h"

namespace {

// Opaque ARGB values that do not follow the palette. fill and tagTint use them, while badgeTint
// reads pal.cyan and pal.violet, so a change here does not reach the badges.
constexpr QRgb kCyan = 0xFF22D3EE;
constexpr QRgb kViolet = 0xFFA855F7;

// Replaces the alpha rather than scaling it, so a colour that was already translucent loses its
// old value. The colour is taken by value, which leaves the palette's own entry unchanged.
QColor withAlpha(QColor c, double alpha) {
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}

}  // namespace

namespace MwToneColors {

QColor fill(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Green:
      return pal.green;
    case MwTone::Amber:
      return pal.amber;
    case MwTone::Red:
      return pal.red;
    case MwTone::Cyan:
      return QColor::fromRgba(kCyan);
    case MwTone::Violet:
    case MwTone::VioletStrong:
      return QColor::fromRgba(kViolet);
    case MwTone::Neutral:
    case MwTone::Faint:
      break;
    // These tones have no separate fill and borrow their ink. text never calls fill, so the two
    // cannot recurse.
    case MwTone::Text:
    case MwTone::Soft:
    case MwTone::Muted:
    case MwTone::VioletMuted:
      return text(tone, pal);
  }
  return pal.textFaint;
}

QColor text(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Green:
      return pal.greenText;
    case MwTone::Amber:
      return pal.amberText;
    case MwTone::Red:
      return pal.redText;
    case MwTone::Cyan:
      return pal.cyanText;
    case MwTone::Violet:
      return pal.violetText;
    case MwTone::Text:
      return pal.text;
    case MwTone::Muted:
      return pal.textMuted;
    case MwTone::Faint:
      return pal.textFaint;
    case MwTone::VioletMuted:
      return pal.violetMuted;
    case MwTone::VioletStrong:
      return pal.onViolet;
    case MwTone::Neutral:
    case MwTone::Soft:
      break;
  }
  return pal.textSoft;
}

QColor tint(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Violet:
      return withAlpha(fill(tone, pal), 0.16);
    // Stays solid, because text pairs this tone with pal.onViolet, the ink for a violet ground.
    case MwTone::VioletStrong:
      return fill(tone, pal);
    case MwTone::Green:
    case MwTone::Amber:
    case MwTone::Red:
    case MwTone::Cyan:
    // Gets pal.violetMuted by way of fill and text, and so a tint here, whereas tagTint gives the
    // same tone the plain inset.
    case MwTone::VioletMuted:
      return withAlpha(fill(tone, pal), 0.12);
    case MwTone::Neutral:
    case MwTone::Text:
    case MwTone::Soft:
    case MwTone::Muted:
    case MwTone::Faint:
      break;
  }
  return pal.surfaceInset;
}

QColor tagTint(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Green:
      return withAlpha(pal.green, 0.14);
    case MwTone::Amber:
      return withAlpha(pal.amber, 0.12);
    case MwTone::Red:
      return withAlpha(pal.red, 0.12);
    case MwTone::Cyan:
      return withAlpha(QColor::fromRgba(kCyan), 0.1);
    case MwTone::Violet:
      return withAlpha(QColor::fromRgba(kViolet), 0.14);
    case MwTone::VioletStrong:
      return fill(tone, pal);
    case MwTone::Neutral:
    case MwTone::Text:
    case MwTone::Soft:
    case MwTone::Muted:
    case MwTone::Faint:
    case MwTone::VioletMuted:
      break;
  }
  return pal.surfaceInset;
}

QColor tagText(MwTone tone, const MwPalette& pal) {
  if (tone == MwTone::Violet) return pal.violetTextStrong;
  return text(tone, pal);
}

QColor badgeTint(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Cyan:
      // On the light sidebar a pale cyan pill leaves the cyan ink short of
      // 4.5:1: the pill is the cyan itself, under the ink drawn on cyan.
      return pal.isDark ? withAlpha(pal.cyan, 0.16) : pal.cyan;
    case MwTone::Violet:
      return withAlpha(pal.violet, 0.18);
    case MwTone::VioletStrong:
      return pal.violet;
    // Green, Amber and Red end here too, so badges in those tones show coloured text with no pill.
    default:
      return Qt::transparent;
  }
}

QColor badgeText(MwTone tone, const MwPalette& pal) {
  // Has to match the light branch of badgeTint: the pill there is solid cyan, so the ink must be
  // the one for that ground.
  if (tone == MwTone::Cyan && !pal.isDark) return pal.onCyan;
  return text(tone, pal);
}

QColor cellTint(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Green:
    case MwTone::Amber:
    case MwTone::Red:
      return withAlpha(fill(tone, pal), 0.14);
    default:
      return pal.surfaceInset;
  }
}

QColor border(MwTone tone, const MwPalette& pal) {
  switch (tone) {
    case MwTone::Red:
      return pal.redBorder;
    case MwTone::Cyan:
      return pal.cyanBorder;
    default:
      return pal.borderStrong;
  }
}

}  // namespace MwToneColors
