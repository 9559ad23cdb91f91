/*
 * Loads the phone exit page twice, left to right and then right to left, and compares the drawn
 * edges of the per-app card's two text lines. The language is set before each load, and the page
 * gets the started store only once it has loaded.
 */
#include <gtest/gtest.h>

#include <QQuickItem>

#include "exit_fixtures.h"
#include "l10n/app_language.h"
#include "state/fake_pruvel_repository.h"
#include "store_page_test.h"
#include "ui/mw_theme.h"

using namespace exitfx;

namespace {

class MobileExitPageTest : public StoreTest<> {
 protected:
  void TearDown() override {
    // The page is unbound from the store while both still exist, ahead of the base teardown.
    if (page) page->setProperty("store", QVariant());
    StoreTest::TearDown();
  }

  QQuickItem* page = nullptr;
};

// The per-app card's title and summary both start at the reading start, next
// to the grid icon, in either direction.
TEST_F(MobileExitPageTest, ThePerAppCardsLinesStartBesideItsIcon) {
  repo->answer("exitNodes", nodes(json::array({exitJson("nas", true, true, 14)}), json::array()));
  startStore();
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "rtl" : "ltr");
    // On the second pass this still points at the first pass's page, which lets go of the store
    // before another is loaded.
    if (page) page->setProperty("store", QVariant());
    AppLanguage::instance()->setChosenCode(rtl ? QStringLiteral("ar") : QStringLiteral("en"));
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Ui
      import Marrowin.Features.Exit
      Item {
        width: 430; height: 900
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        property alias page: page
        MobileExitScreen { id: page; anchors.fill: parent }
      }
    )",
                            {430, 900});
    ASSERT_NE(root, nullptr);
    page = root->property("page").value<QQuickItem*>();
    ASSERT_NE(page, nullptr);
    page->setProperty("store", QVariant::fromValue(store.get()));
    EXPECT_TRUE(layoutIsClean());

    QQuickItem* title = harness().find("perAppTitle");
    QQuickItem* summary = harness().find("perAppSummary");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(summary, nullptr);
    const QRectF t = title->mapRectToScene(title->boundingRect());
    const QRectF s = summary->mapRectToScene(summary->boundingRect());
    // Scene coordinates make the two items comparable whatever their parents. Reading starts at
    // the right edge in rtl, so the right edges must agree there.
    if (rtl)
      EXPECT_NEAR(t.right(), s.right(), 1.0);
    else
      EXPECT_NEAR(t.left(), s.left(), 1.0);
  }
}

}  // namespace
