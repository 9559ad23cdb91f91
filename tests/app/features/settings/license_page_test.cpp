/*
 * Checks the open-source licence page, first through its model and then through the real QML. The
 * model tests read the entries as plain paragraphs, compare them with the keyed list the page
 * shows, and switch the language to see which texts follow it. The QML test goes from the settings
 * screen through a click to the page, scrolls and moves focus by keyboard, and closes the page in
 * two ways, with the navigator's stack depth telling which page is on top. The licence registry,
 * the language and the navigator are shared by the process, so what a test changes there lasts
 * until it is put back.
 */
#include "features/settings/license_page_model.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

#include "core/navigation/navigator.h"
#include "l10n/app_language.h"
#include "screen_test.h"
#include "ui/fonts.h"
#include "wait_for.h"

namespace {

// One string per entry, with the packages of an entry that covers several joined by commas.
QStringList names(const QList<mw::ui::LicenseEntry>& entries) {
  QStringList out;
  for (const auto& e : entries) out.append(e.packages.join(", "));
  return out;
}

// The registry is the process's: the fonts' source is added once, as main
// does, and every test sees it.
class LicensePageModelTest : public ScreenTest {
 protected:
  // Runs before each test, yet the lists below still expect each font once: registering again must
  // not add a second set.
  void SetUp() override {
    ScreenTest::SetUp();
    mw::ui::registerFontLicenses();
  }
};

TEST_F(LicensePageModelTest, FontsInOrderThenTheToolkitEachAsReadableText) {
  LicensePageModel model;
  const auto entries = model.allEntries();
  EXPECT_EQ(names(entries), (QStringList{"Sora (font)", "IBM Plex Sans Arabic (font)",
                                         "JetBrains Mono (font)", "Qt"}));
  // Each font's copyright, then its licence (Debian ships JetBrains Mono
  // under the Apache licence), as paragraphs: nothing of the copyright
  // file's format, and no paragraph broken at the file's line ends.
  const char* holder[] = {"Copyright © 2019-2020 The Sora Project Authors",
                          "Copyright © 2017 IBM Corp.", "Copyright © 2020 JetBrains s.r.o."};
  const char* kind[] = {"Open Font License", "Open Font License", "Apache License"};
  const char* sentence[] = {
      "The goals of the Open Font License (OFL) are to stimulate worldwide "
      "development of collaborative font projects,",
      "The goals of the Open Font License (OFL) are to stimulate worldwide "
      "development of collaborative font projects,",
      "\"License\" shall mean the terms and conditions for use, "
      "reproduction, and distribution as defined by Sections 1 through 9 of "
      "this document."};
  // The three arrays above are in the same order as the entries, so i picks the font together with
  // its expected texts. Entry 3, Qt, is left to the language test.
  for (int i = 0; i < 3; ++i) {
    const QStringList& p = entries[i].paragraphs;
    ASSERT_GT(p.size(), 20) << i;
    EXPECT_TRUE(p.first().startsWith(holder[i])) << i << " " << p.first().toStdString();
    EXPECT_TRUE(p.join('\n').contains(kind[i], Qt::CaseInsensitive)) << i;
    // The sentence is longer than a line of the licence file, so it is found when the file's line
    // ends have been joined into one paragraph.
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [&](const QString& s) {
      return s.startsWith(sentence[i]);
    })) << i;
    for (const QString& line : p) {
      EXPECT_FALSE(line.contains('\n') || line.contains('\r')) << i;
      EXPECT_NE(line.trimmed(), ".") << i;
      for (const char* field :
           {"Format:", "Files:", "Files-Excluded:", "Upstream-", "License:", "On Debian systems"})
        EXPECT_FALSE(line.startsWith(field)) << i << " " << line.toStdString();
      EXPECT_FALSE(line.contains("/usr/share/common-licenses")) << i;
    }
  }
  // The list the page shows has to carry the same entries as allEntries, here compared at row 1.
  // Licence texts are in English, hence left to right.
  const KeyedListModel& shown = *model.entries();
  ASSERT_EQ(shown.count(), 4);
  EXPECT_EQ(shown.value(1, "name").toString(), "IBM Plex Sans Arabic (font)");
  EXPECT_EQ(shown.value(1, "paragraphs").toStringList(), entries[1].paragraphs);
  EXPECT_TRUE(shown.value(1, "leftToRight").toBool());
}

TEST_F(LicensePageModelTest, TheToolkitEntryFollowsTheLanguage) {
  LicensePageModel model;
  QSignalSpy changed(&model, &LicensePageModel::changed);
  // A copy taken before the language changes, to compare with the Arabic text afterwards.
  const QStringList english = model.allEntries().constLast().paragraphs;
  ASSERT_EQ(english.size(), 4);
  EXPECT_TRUE(english[0].contains("LGPL-3.0"));
  EXPECT_EQ(model.title(), "Open-source licenses");
  // The addresses stay left to right inside Arabic sentences.
  EXPECT_TRUE(english[2].endsWith(QString::fromUtf8("\u2066https://download.qt.io/\u2069")));

  // The model has to report the change itself: nothing here asks it to reload.
  AppLanguage::instance()->setChosenCode("ar");
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(model.title(), QString::fromUtf8("تراخيص المصادر المفتوحة"));
  const QStringList arabic = model.allEntries().constLast().paragraphs;
  // The fonts' English texts stay left to right; the toolkit's Arabic does not.
  const KeyedListModel& shown = *model.entries();
  EXPECT_TRUE(shown.value(0, "leftToRight").toBool());
  // The toolkit's entry is the last row, and its direction goes with its translated text.
  EXPECT_FALSE(shown.value(shown.count() - 1, "leftToRight").toBool());
  EXPECT_EQ(shown.value(shown.count() - 1, "paragraphs").toStringList(), arabic);
  EXPECT_NE(arabic[1], english[1]);
  EXPECT_EQ(model.allEntries().constFirst().packages, QStringList{"Sora (font)"});
  // The chosen language outlives this test, and others expect the English labels.
  AppLanguage::instance()->reset();
}

// Through the real QML: the About card's button opens the page above the
// settings screen, the page shows every package, and Back or Escape closes
// it.
TEST_F(LicensePageModelTest, TheAboutButtonOpensThePageAndBackOrEscapeClosesIt) {
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Common
    import Marrowin.Navigation
    import Marrowin.Features.Settings
    RouteHost {
        width: 430; height: 900
        home: Component {
            SettingsScreen { desktop: false; store: null; controller: null }
        }
    }
  )",
                          {430, 900});
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().find("openLicenses") != nullptr; }));

  QQuickItem* button = harness().find("openLicenses");
  EXPECT_EQ(button->property("label").toString(), "Open-source licenses");
  QQuickItem* scroller = harness().find("settingsScroller");
  // The button's place is measured in the scroller's visible area, so adding it to contentY and
  // taking off 200 leaves the button 200 px below the top. With contentY 0 and the button at 1500,
  // the page scrolls to 1300. A mouse click needs it on screen.
  const QPointF at = button->mapToItem(scroller, QPointF(0, 0));
  scroller->setProperty("contentY", scroller->property("contentY").toDouble() + at.y() - 200);
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(button));
  ASSERT_TRUE(mwtest::waitForEq([&] { return Navigator::instance()->stack()->depth(); }, 2));
  ASSERT_TRUE(
      mwtest::waitFor([&] { return harness().find("licensePage") && harness().laidOut(); }));

  QStringList shown;
  // Goes through the visual children, which is the tree that holds the rows a view creates, and
  // collects the names in the order it meets them.
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (item->objectName() == "licenseName") shown.append(item->property("text").toString());
    for (QQuickItem* c : item->childItems()) walk(c);
  };
  walk(harness().find("licensePage"));
  EXPECT_EQ(shown, (QStringList{"Sora (font)", "IBM Plex Sans Arabic (font)",
                                "JetBrains Mono (font)", "Qt"}));

  // Searched from the licence page down, so that a back button elsewhere in the window is not
  // taken for this one.
  QQuickItem* back =
      harness().find<QQuickItem>("licensePage")->findChild<QQuickItem*>("backButton");
  ASSERT_NE(back, nullptr);
  // It opens on its text, which shows the focus and scrolls by keyboard as
  // every scroll area does, Space included; Shift+Tab reaches Back.
  QQuickWindow* window = harness().window();
  QQuickItem* body = harness().find<QQuickItem>("licensePage")->findChild<QQuickItem*>("pageBody");
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return window->activeFocusItem() == body; }));
  const auto contentY = [&] { return body->property("contentY").toDouble(); };
  // The furthest the text can scroll: its whole height less the part in view. It has to be well
  // over a page for the key presses below to have room to move.
  const double end = body->property("contentHeight").toDouble() - body->height();
  ASSERT_GT(end, 1000);
  // Each press starts from the place the one before it left, so the order matters: End leads to
  // the bottom, Up takes 40 px off, and Page Up then has to move more than half a view from there.
  // A page step is checked against half the height, not against an exact distance.
  QTest::keyClick(window, Qt::Key_Space);
  EXPECT_GT(contentY(), body->height() / 2);
  QTest::keyClick(window, Qt::Key_Home);
  EXPECT_NEAR(contentY(), 0, 1);
  QTest::keyClick(window, Qt::Key_PageDown);
  EXPECT_GT(contentY(), body->height() / 2);
  QTest::keyClick(window, Qt::Key_End);
  EXPECT_NEAR(contentY(), end, 1);
  QTest::keyClick(window, Qt::Key_Up);
  EXPECT_NEAR(contentY(), end - 40, 1);
  QTest::keyClick(window, Qt::Key_PageUp);
  EXPECT_LT(contentY(), end - 40 - body->height() / 2);
  QTest::keyClick(window, Qt::Key_Home);
  EXPECT_NEAR(contentY(), 0, 1);
  QTest::keyClick(window, Qt::Key_Down);
  EXPECT_NEAR(contentY(), 40, 1);
  // None of the scrolling keys moved the focus or closed the page.
  EXPECT_EQ(window->activeFocusItem(), body);
  EXPECT_EQ(Navigator::instance()->stack()->depth(), 2);

  // The ring goes round the text's visible part, and Tab moves between it
  // and Back.
  QTest::keyClick(window, Qt::Key_Tab);
  // Going away and coming back by keyboard puts the focus on the text through a key press, so the
  // ring has a reason to be drawn.
  QTest::keyClick(window, Qt::Key_Backtab);
  ASSERT_EQ(window->activeFocusItem(), body);
  auto* ring = window->contentItem()->findChild<QQuickItem*>("focusRing");
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(
      mwtest::waitFor([&] { return ring->isVisible() && ring->parentItem()->isVisible(); }));
  // Both rectangles are in scene coordinates. The ring has to hold the visible part, give or take
  // a pixel of rounding, but may be at most 16 px taller: a ring round the full text would be more
  // than 1000 px too tall.
  const QRectF drawn = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
  const QRectF visiblePart = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
  EXPECT_TRUE(drawn.contains(visiblePart.adjusted(1, 1, -1, -1)))
      << drawn.height() << " " << visiblePart.height();
  EXPECT_LT(drawn.height(), visiblePart.height() + 16);
  QTest::keyClick(window, Qt::Key_Backtab);
  EXPECT_EQ(window->activeFocusItem(), back);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(back));
  EXPECT_TRUE(mwtest::waitForEq([&] { return Navigator::instance()->stack()->depth(); }, 1));
  // The page's item goes with the deferred deletes.
  EXPECT_TRUE(mwtest::waitFor([&] { return harness().find("licensePage") == nullptr; }));

  // Escape closes it as Back does.
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().laidOut(); }));
  // The same button item is used again, since the settings screen stays built under the licence
  // page.
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(button));
  ASSERT_TRUE(mwtest::waitForEq([&] { return Navigator::instance()->stack()->depth(); }, 2));
  ASSERT_TRUE(
      mwtest::waitFor([&] { return harness().find("licensePage") && harness().laidOut(); }));
  QTest::keyClick(harness().window(), Qt::Key_Escape);
  EXPECT_TRUE(mwtest::waitForEq([&] { return Navigator::instance()->stack()->depth(); }, 1));
}

}  // namespace
