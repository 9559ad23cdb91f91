/*
 * Checks the icon set as data, then its mirroring in a loaded scene. The first test walks all icon
 * names through lookup, SVG text and Qt's renderer, collecting those marked directional. The
 * second loads icons under each language and reads whether they are flipped.
 */
#include <gtest/gtest.h>
#include <QSvgRenderer>

#include "l10n/app_language.h"
#include "quick_harness.h"
#include "ui/mw_icons.h"
#include "ui/mw_theme.h"

TEST(Icons, EveryIconIsAValidStrokeDrawing) {
  const QStringList names = mw::ui::iconNames();
  // Adding or removing an icon means changing this number, which also keeps the loop from passing
  // on an empty list.
  ASSERT_EQ(names.size(), 37);
  QStringList directional;
  for (const QString& name : names) {
    const auto icon = mw::ui::iconFromName(name);
    ASSERT_TRUE(icon) << name.toStdString();
    const QString svg = mw::ui::iconSvg(*icon);
    EXPECT_TRUE(QSvgRenderer(svg.toUtf8()).isValid()) << name.toStdString();
    EXPECT_TRUE(svg.startsWith(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24")"));
    EXPECT_FALSE(svg.contains("fill=\"#")) << "icons carry no colour of their own";
    if (mw::ui::iconDirectional(*icon)) directional << name;
  }
  // Sorted so that the comparison does not depend on the order of iconNames().
  directional.sort();
  EXPECT_EQ(directional,
            (QStringList{"arrowRight", "chevronLeft", "chevronRight", "logout", "sidebar"}));
  EXPECT_FALSE(mw::ui::iconFromName(u"nope"));
}

// The language decides, not LayoutMirroring: in Arabic an icon outside any
// mirrored subtree flips, and in English one inside a mirrored subtree does not.
TEST(Icons, OnlyDirectionalIconsFlipAndOnlyInArabic) {
  for (const bool arabic : {true, false}) {
    SCOPED_TRACE(arabic ? "ar" : "en");
    // The language is process-wide state: it is set before the scene loads and put back to English
    // after the loop.
    AppLanguage::instance()->setChosenCode(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
    QuickHarness h;
    ASSERT_TRUE(h.load(R"(
      import QtQuick
      import Marrowin.Ui
      Row {
        MwIcon { objectName: "right"; icon: "chevronRight" }
        MwIcon { objectName: "down"; icon: "chevronDown" }
        MwIcon { objectName: "close"; icon: "close" }
        Item {
          LayoutMirroring.enabled: true
          LayoutMirroring.childrenInherit: true
          MwIcon { objectName: "mirroredRight"; icon: "chevronRight" }
        }
      })"));
    EXPECT_EQ(h.find("right")->property("mirrored").toBool(), arabic);
    EXPECT_EQ(h.find("mirroredRight")->property("mirrored").toBool(), arabic);
    EXPECT_FALSE(h.find("down")->property("mirrored").toBool());
    EXPECT_FALSE(h.find("close")->property("mirrored").toBool());
  }
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
}
