/*
 * Checks the visual base of the kit: palettes, tones, type styles, embedded fonts and their
 * licences, and the singletons that spread theme, language and motion settings. The value tests
 * call static functions and compare colours or fonts, while the view tests load QML and check that
 * its bindings follow a singleton's change. Probes and choices set on those singletons outlive a
 * test, so tests that install a probe clear it at the end, and those that switch the theme to
 * light leave it dark again. Tests that need fonts or application events but no window call
 * QuickHarness::ensureApp first.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QGlyphRun>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QTextLayout>

#include <memory>

#include "l10n/app_language.h"
#include "quick_harness.h"
#include "ui/describe_error.h"
#include "ui/feedback.h"
#include "ui/fonts.h"
#include "ui/motion.h"
#include "ui/mw_palette.h"
#include "ui/mw_theme.h"
#include "ui/mw_tone.h"
#include "ui/mw_type.h"

TEST(Palette, TwoDistinctInstancesWithTheirFlag) {
  EXPECT_TRUE(MwPalette::dark().isDark);
  EXPECT_FALSE(MwPalette::light().isDark);
  EXPECT_EQ(MwPalette::dark().bg, QColor::fromRgba(0xFF070B14));
  EXPECT_EQ(MwPalette::light().barrier, QColor::fromRgba(0x66101828));
  EXPECT_EQ(MwPalette::dark().barrier.alpha(), 0x99);
}

// Addresses are compared, not colours: the result is one of the two palettes itself, never a
// blend. At 0.4999 it is still the first, from 0.5 on the second, and without a second palette the
// first stays whatever the position.
TEST(Palette, InterpolationJumpsAtTheMidpoint) {
  const MwPalette& d = MwPalette::dark();
  const MwPalette& l = MwPalette::light();
  EXPECT_EQ(&MwPalette::lerp(d, &l, 0.0), &d);
  EXPECT_EQ(&MwPalette::lerp(d, &l, 0.4999), &d);
  EXPECT_EQ(&MwPalette::lerp(d, &l, 0.5), &l);
  EXPECT_EQ(&MwPalette::lerp(d, &l, 1.0), &l);
  EXPECT_EQ(&MwPalette::lerp(d, nullptr, 0.9), &d);
}

TEST(Tone, TintsAreTranslucentExceptNeutral) {
  const MwPalette& p = MwPalette::light();
  EXPECT_EQ(MwToneColors::tint(MwTone::Neutral, p), p.surfaceInset);
  EXPECT_EQ(MwToneColors::tint(MwTone::Neutral, p).alpha(), 255);
  // Alpha may be rounded to a byte, so 0.12 can come back as 31/255, about 0.1216; the tolerance
  // covers that step.
  EXPECT_NEAR(MwToneColors::tint(MwTone::Green, p).alphaF(), 0.12, 0.005);
  EXPECT_NEAR(MwToneColors::tint(MwTone::Violet, p).alphaF(), 0.16, 0.005);
  // rgb() leaves alpha out, which shows that a tint keeps the tone's hue and differs only in
  // transparency.
  EXPECT_EQ(MwToneColors::tint(MwTone::Amber, p).rgb(), p.amber.rgb());
  EXPECT_EQ(MwToneColors::tagText(MwTone::Violet, p), p.violetTextStrong);
  EXPECT_NEAR(MwToneColors::tagTint(MwTone::Green, p).alphaF(), 0.14, 0.005);
}

TEST(Type, StylesCarryFamiliesWeightsAndSpacing) {
  QuickHarness::ensureApp();
  const QFont en = MwType(false).display(20);
  const QFont ar = MwType(true).display(20);
  EXPECT_NEAR(en.letterSpacing(), -0.4, 1.0 / 64);  // stored in 1/64 px
  // Arabic gets no letter spacing, because spacing would pull its joined letters apart.
  EXPECT_DOUBLE_EQ(ar.letterSpacing(), 0.0);
  EXPECT_EQ(en.weight(), 800);
  EXPECT_EQ(en.families(), MwType::displayFamilies());
  EXPECT_EQ(MwType(false).body(14).families().first(), MwType::kBodyFamily);
  EXPECT_EQ(MwType(false).mono(12).families(),
            (QStringList{MwType::kMonoFamily, MwType::kBodyFamily}));
  EXPECT_EQ(MwType(false).body(14).weight(), 400);
}

TEST(Fonts, EmbeddedFamiliesResolveAndLicencesAreKept) {
  QuickHarness::ensureApp();
  ASSERT_TRUE(mw::ui::registerFonts());
  for (const QString& family : {MwType::kDisplayFamily, MwType::kBodyFamily, MwType::kMonoFamily}) {
    QFont f(family);
    // QFontInfo names the face that was really matched, not the one requested, so a font that
    // failed to load would show up here as its substitute.
    EXPECT_EQ(QFontInfo(f).family(), family);
  }
}

// The faces and glyphs a line of text is drawn with, in visual order.
struct Drawn {
  // One entry for each glyph run, so a text that needed two faces lists both.
  QStringList faces;
  // Glyph numbers have meaning only within their own face, so two lists compare only when the
  // faces agree.
  QList<quint32> glyphs;
};
Drawn drawnWith(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  // The text has to be laid out into a line before glyphRuns has anything to return.
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  Drawn drawn;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    drawn.faces << run.rawFont().familyName();
    drawn.glyphs += run.glyphIndexes();
  }
  return drawn;
}

// The mono face has no Arabic letters: Arabic set in mono falls back to the
// body face and is joined as the body face joins it, not drawn letter by
// letter in isolated forms.
TEST(Fonts, ArabicInTheMonoFaceIsJoinedByItsFallback) {
  QuickHarness::ensureApp();
  ASSERT_TRUE(mw::ui::registerFonts());
  for (bool rtl : {true, false}) {
    const MwType type(rtl);
    for (const QString& word :
         {QStringLiteral("شهرياً"), QStringLiteral("مزوّد"), QStringLiteral("خدمتك"),
          QStringLiteral("بلا"), QStringLiteral("المنافذ")}) {
      SCOPED_TRACE(word.toStdString());
      const Drawn mono = drawnWith(word, type.mono(12));
      // The expected list repeats the body face once for each run, so a single run in another face
      // fails.
      EXPECT_EQ(mono.faces, QStringList(mono.faces.size(), MwType::kBodyFamily));
      // An Arabic letter's joined and isolated forms are different glyphs, so equal numbers at the
      // same size show equal joining.
      EXPECT_EQ(mono.glyphs, drawnWith(word, type.body(12)).glyphs);
    }
  }
}

// Each requested display weight resolves to its own Sora face.
TEST(Fonts, EveryDisplayWeightFindsItsOwnFace) {
  QuickHarness::ensureApp();
  ASSERT_TRUE(mw::ui::registerFonts());
  const struct {
    int weight;
    const char* style;
  } cases[] = {{400, "Regular"}, {600, "SemiBold"}, {700, "Bold"}, {800, "ExtraBold"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    // The style name comes from the matched face. A missing weight would resolve to a neighbouring
    // face, whose name differs from the one expected.
    const QFontInfo info(MwType(false).display(20, c.weight));
    EXPECT_EQ(info.family(), MwType::kDisplayFamily);
    EXPECT_EQ(info.styleName(), QLatin1String(c.style));
  }
}

TEST(Fonts, LicencesAreOneLazySourceOfThreeNamedEntries) {
  // Sources are read when the entries are asked for, not when added.
  int reads = 0;
  const auto entryNames = [] {
    QStringList names;
    for (const auto& e : mw::ui::licenseEntries()) names += e.packages;
    return names;
  };
  // This source only counts its calls and returns no entries, so the totals below are left to the
  // font licences.
  mw::ui::addLicenseSource([&reads] {
    ++reads;
    return QList<mw::ui::LicenseEntry>{};
  });
  EXPECT_EQ(reads, 0);
  EXPECT_FALSE(entryNames().contains(QStringLiteral("Sora (font)")));
  EXPECT_EQ(reads, 1);

  mw::ui::registerFontLicenses();
  mw::ui::registerFontLicenses();  // once only
  const QStringList fonts{QStringLiteral("Sora (font)"),
                          QStringLiteral("IBM Plex Sans Arabic (font)"),
                          QStringLiteral("JetBrains Mono (font)")};
  EXPECT_EQ(entryNames().mid(entryNames().size() - 3), fonts);
  // Exactly three names after two registrations shows that the second call added nothing.
  EXPECT_EQ(entryNames().size(), 3);

  const auto& entries = mw::ui::fontLicenseEntries();
  ASSERT_EQ(entries.size(), 3);
  for (const auto& e : entries) {
    ASSERT_EQ(e.packages.size(), 1);
    // The whole text, one paragraph each.
    EXPECT_GT(e.paragraphs.join(u'\n').size(), 1000) << e.packages.first().toStdString();
    for (const QString& p : e.paragraphs) EXPECT_FALSE(p.contains(u'\n'));
  }
  EXPECT_TRUE(entries.at(0).paragraphs.join(u' ').contains(QStringLiteral("Sora")));
  // The same address on a second call shows that the list is built once and then shared.
  EXPECT_EQ(&entries, &mw::ui::fontLicenseEntries());
}

TEST(Theme, SwitchingNotifiesAndPicksThePalette) {
  MwTheme* theme = MwTheme::instance();
  // Sets a known start before the listener connects, so this change is not counted.
  theme->setDark(true);
  int notified = 0;
  auto c = QObject::connect(theme, &MwTheme::changed, [&] { ++notified; });
  theme->setDark(false);
  // Setting the same value again must stay silent, which keeps the count at 1.
  theme->setDark(false);
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(theme->pal().isDark);
  theme->setDark(true);
  // The theme outlives this test while the lambda refers to a local counter, so the connection has
  // to go.
  QObject::disconnect(c);
}

TEST(Theme, ViewsFollowThePaletteChoice) {
  QuickHarness h;
  MwTheme::instance()->setDark(true);
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Rectangle { objectName: "box"; width: 10; height: 10; color: MwTheme.pal.surface })"));
  QQuickItem* box = h.find("box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->property("color").value<QColor>(), MwPalette::dark().surface);
  // The box is not reloaded; its colour binding has to be evaluated again by itself.
  MwTheme::instance()->setDark(false);
  EXPECT_EQ(box->property("color").value<QColor>(), MwPalette::light().surface);
  MwTheme::instance()->setDark(true);
}

TEST(Theme, FollowsTheAppsChoices) {
  QuickHarness::ensureApp();
  MwTheme* theme = MwTheme::instance();
  bool platformDark = false;
  MwTheme::setSystemDarkProbe([&] { return platformDark; });
  QString mode = QStringLiteral("light");
  {
    // Any change notifier with a `changed()` signal can lead; a language of
    // its own stands in for the app controller.
    AppLanguage scope{QLocale(QLocale::English)};
    // The callback reads the language and the mode afresh each time it is asked, so changing the
    // local variables is enough to change the next answer.
    theme->follow(&scope, [&] { return MwTheme::Choices{scope.code(), mode}; });
    EXPECT_EQ(AppLanguage::instance()->code(), "en");
    EXPECT_FALSE(theme->rtl());
    EXPECT_FALSE(theme->dark());

    mode = QStringLiteral("system");
    platformDark = true;
    // The new mode and platform colour set above send no signal of their own. The language change
    // is the trigger, and the theme then takes up all of them together.
    scope.setChosenCode(QStringLiteral("ar"));
    EXPECT_EQ(AppLanguage::instance()->code(), "ar");
    EXPECT_TRUE(theme->rtl());
    EXPECT_TRUE(theme->dark());
    EXPECT_EQ(Feedback::instance()->localeCode(), "ar");

    // The platform switching its colours is seen while the mode is "system".
    platformDark = false;
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    // sendEvent delivers before it returns, so the result can be checked at once without running
    // the event loop.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &paletteChange);
    EXPECT_FALSE(theme->dark());

    // The platform is light by now, so a dark theme here can only come from the explicit mode.
    mode = QStringLiteral("dark");
    scope.setChosenCode(QStringLiteral("en"));
    EXPECT_TRUE(theme->dark());
    EXPECT_FALSE(theme->rtl());
  }
  // Clears the mode and then the probe, which refers to a local of this test, so neither reaches
  // later tests.
  theme->setThemeMode({});
  MwTheme::setSystemDarkProbe({});
}

TEST(Theme, ViewsReadTheLanguageAndItsTextsFromOneSingleton) {
  QuickHarness::ensureApp();
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(R"(
    import QtQml
    import Marrowin.Ui
    QtObject {
      property string code: AppLanguage.code
      property bool rtl: AppLanguage.rtl
      property string cancel: CommonTexts.cancel
      property bool themeAgrees: MwTheme.rtl === AppLanguage.rtl
    }
  )",
                    QUrl());
  // Declared after the engine, so the object is destroyed before the engine it belongs to.
  std::unique_ptr<QObject> object(component.create());
  ASSERT_TRUE(object) << component.errorString().toStdString();
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(object->property("code").toString(), "ar");
  EXPECT_TRUE(object->property("rtl").toBool());
  EXPECT_EQ(object->property("cancel").toString(), QString::fromUtf8("إلغاء"));
  EXPECT_TRUE(object->property("themeAgrees").toBool());
  // A code without a text of its own gets the general error message in the current language.
  EXPECT_EQ(describeErrorCode(QStringLiteral("x"), QString(), Feedback::instance()->localeCode()),
            QString::fromUtf8("حدث خطأ ما"));
  // French has no translation here, so the code falls back to English, and the theme's direction
  // has to follow.
  AppLanguage::instance()->setChosenCode(QStringLiteral("fr"));
  EXPECT_EQ(object->property("code").toString(), "en");
  EXPECT_TRUE(object->property("themeAgrees").toBool());
  // Drops the chosen language, which would otherwise stay for the tests that follow.
  AppLanguage::instance()->reset();
}

namespace {

// The platform's animation setting is read again when the system says its
// settings changed; a test's own choice stays.
TEST(MotionSetting, FollowsThePlatformWhenItsSettingsChange) {
  QuickHarness::ensureApp();
  bool platform = false;
  Motion::setPlatformProbe([&platform] { return platform; });
  Motion* motion = Motion::instance();
  // Reads the probe at once and hands the setting to the platform; changing the probe's value
  // alone is not noticed until an event arrives.
  motion->followPlatform();
  EXPECT_FALSE(motion->animationsAllowed());

  platform = true;
  QEvent change(QEvent::ThemeChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
  EXPECT_TRUE(motion->animationsAllowed());

  // An explicit choice ends the following: the platform still allows animations, yet the same
  // event no longer changes the setting.
  motion->setAnimationsAllowed(false);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
  EXPECT_FALSE(motion->animationsAllowed());
  Motion::setPlatformProbe({});
}

}  // namespace
