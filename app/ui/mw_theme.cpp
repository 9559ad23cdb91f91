#include "ui/mw_theme.h"

#include <QJSEngine>
#include <algorithm>

#include "ui/mw_tone.h"
#include "ui/mw_type.h"

MwTheme* MwTheme::instance() {
  static MwTheme* theme = new MwTheme;  // lives as long as the process
  return theme;
}

MwTheme* MwTheme::create(QQmlEngine*, QJSEngine*) {
  MwTheme* theme = instance();
  QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
  return theme;
}

void MwTheme::setDark(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  Q_EMIT changed();
}

void MwTheme::setRtl(bool rtl) {
  if (rtl_ == rtl) return;
  rtl_ = rtl;
  Q_EMIT changed();
}

double MwTheme::displayLineHeight() const {
  return MwType::kDisplayLineHeight;
}

QFont MwTheme::display(double size, int weight) const {
  return MwType(rtl_).display(size, weight);
}
QFont MwTheme::body(double size, int weight) const {
  return MwType(rtl_).body(size, weight);
}
QFont MwTheme::mono(double size, int weight) const {
  return MwType(rtl_).mono(size, weight);
}

QColor MwTheme::toneFill(const QString& tone) const {
  return MwToneColors::fill(toneFromName(tone), pal());
}
QColor MwTheme::toneText(const QString& tone) const {
  return MwToneColors::text(toneFromName(tone), pal());
}
QColor MwTheme::toneTint(const QString& tone) const {
  return MwToneColors::tint(toneFromName(tone), pal());
}
QColor MwTheme::tagTint(const QString& tone) const {
  return MwToneColors::tagTint(toneFromName(tone), pal());
}
QColor MwTheme::tagText(const QString& tone) const {
  return MwToneColors::tagText(toneFromName(tone), pal());
}

QColor MwTheme::alpha(const QColor& color, double alpha) const {
  QColor c = color;
  c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return c;
}
