/*
 * Keeps the process-wide light or dark choice and announces it, together with language changes,
 * through one changed signal. A named mode is resolved to the dark flag, which selects the
 * palette; in system mode an event filter on the application resolves it again when the platform
 * colours change. Fonts and tone colours are not stored but computed per call from the direction
 * or palette.
 */
#include "ui/mw_theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>
#include <QSettings>
#include <algorithm>

#include "l10n/app_language.h"
#include "ui/mw_tone.h"
#include "ui/mw_type.h"

MwTheme* MwTheme::instance() {
  static MwTheme* theme = new MwTheme;  // lives as long as the process
  return theme;
}

MwTheme::MwTheme(QObject* parent) : QObject(parent) {
  // Direction and fonts depend on the language, so its change is passed on as a theme change for
  // bindings to read them again.
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &MwTheme::changed);
}

MwTheme* MwTheme::create(QQmlEngine*, QJSEngine*) {
  MwTheme* theme = instance();
  // The instance is shared and outlives any engine. Without this, the QML engine would own the
  // singleton and delete it on shutdown.
  QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
  return theme;
}

// Setting the palette by hand replaces the theme choice it contradicts, so
// the two never disagree.
void MwTheme::setDark(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  // An empty mode also makes eventFilter() ignore platform changes, and lets a later
  // setThemeMode("system") pass its equality check.
  themeMode_.clear();
  Q_EMIT changed();
}

bool MwTheme::rtl() const {
  return AppLanguage::instance()->rtl();
}

void MwTheme::setThemeMode(const QString& mode) {
  if (themeMode_ == mode) return;
  themeMode_ = mode;
  // The platform reports a change of its colours to the application object.
  if (mode == QLatin1String("system") && QCoreApplication::instance()) {
    // Removing first keeps a single registration when system mode is chosen again. The filter
    // stays installed in other modes, where eventFilter() checks the mode and does nothing.
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
  }
  applyThemeMode();
  Q_EMIT changed();
}

// Any non-empty mode other than "light" and "system" means dark, including an unknown word. An
// empty mode leaves the flag as it was.
void MwTheme::applyThemeMode() {
  if (themeMode_ == QLatin1String("light")) {
    dark_ = false;
  } else if (themeMode_ == QLatin1String("system")) {
    dark_ = systemDark();
  } else if (!themeMode_.isEmpty()) {
    dark_ = true;
  }
}

bool MwTheme::eventFilter(QObject* watched, QEvent* e) {
  if (watched == QCoreApplication::instance() && e->type() == QEvent::ApplicationPaletteChange &&
      themeMode_ == QLatin1String("system")) {
    const bool before = dark_;
    applyThemeMode();
    // The platform may report palette changes that leave light or dark as it is; those do not
    // disturb bindings.
    if (dark_ != before) Q_EMIT changed();
  }
  return QObject::eventFilter(watched, e);
}

void MwTheme::applyChoices(const Choices& choices) {
  AppLanguage::instance()->setChosenCode(choices.localeCode);
  setThemeMode(choices.themeMode);
}

namespace {
std::function<bool()>& darkProbe() {
  static std::function<bool()> probe;
  return probe;
}
}  // namespace

// Takes effect at the next systemDark() call; the current theme is not resolved again here. An
// empty function restores the platform lookup.
void MwTheme::setSystemDarkProbe(std::function<bool()> probe) {
  darkProbe() = std::move(probe);
}

// Sources are tried in order: the probe, the Windows setting, then the lightness of the window
// colour. Where the setting is absent the palette decides, and without a GUI application there is
// no palette to ask, so the answer is dark.
bool MwTheme::systemDark() {
  if (darkProbe()) return darkProbe()();
#ifdef Q_OS_WIN
  // The apps' light/dark choice of the Windows personalisation settings.
  const QSettings personalize(
      QStringLiteral(
          "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
      QSettings::NativeFormat);
  const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
  if (light.isValid()) return light.toInt() == 0;
#endif
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  // Lightness runs from 0 to 255, so 128 splits it in the middle: a window colour of lightness 30
  // counts as dark, 240 as light.
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

double MwTheme::displayLineHeight() const {
  return MwType::kDisplayLineHeight;
}

QFont MwTheme::display(double size, int weight) const {
  return MwType(rtl()).display(size, weight);
}
QFont MwTheme::displayIn(bool rtl, double size, int weight) const {
  return MwType(rtl).display(size, weight);
}
QFont MwTheme::body(double size, int weight) const {
  return MwType(rtl()).body(size, weight);
}
QFont MwTheme::mono(double size, int weight) const {
  return MwType(rtl()).mono(size, weight);
}

// This and the tone functions below use the palette passed in, not the current one, so a caller
// can ask for either palette's colours.
QColor MwTheme::toneFill(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::fill(tone, pal);
}
QColor MwTheme::toneText(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::text(tone, pal);
}
QColor MwTheme::toneTint(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::tint(tone, pal);
}
QColor MwTheme::tagTint(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::tagTint(tone, pal);
}
QColor MwTheme::tagText(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::tagText(tone, pal);
}
QColor MwTheme::badgeTint(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::badgeTint(tone, pal);
}
QColor MwTheme::badgeText(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::badgeText(tone, pal);
}
QColor MwTheme::cellTint(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::cellTint(tone, pal);
}
QColor MwTheme::toneBorder(const MwPalette& pal, Tone::Value tone) const {
  return MwToneColors::border(tone, pal);
}

QColor MwTheme::alpha(const QColor& color, double alpha) const {
  QColor c = color;
  // Replaces the colour's own alpha rather than multiplying it. The clamp turns 1.5 into 1.0, as
  // QColor does not accept values outside the range.
  c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return c;
}
