#include <gtest/gtest.h>
#include <QQmlContext>
#include <QTest>

#include "core/desktop/fake_host_channel.h"
#include "glyph_painter.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "title_bar_style.h"
#include "ui/mw_theme.h"
#include "window_chrome.h"

namespace {

// The frame as the root view uses it, over a chrome that the test attaches.
const QByteArray kFrame = R"(
  import QtQuick
  import Marrowin.Ui
  import Marrowin.Window
  Item {
    width: 800; height: 300
    LayoutMirroring.enabled: MwTheme.rtl
    LayoutMirroring.childrenInherit: true
    WindowFrame {
      objectName: "frame"
      anchors.fill: parent
      chrome: testChrome
      Rectangle { objectName: "page"; anchors.fill: parent; color: "grey" }
    }
  })";

class TitleBarViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MwTheme::instance()->setLocaleCode(QStringLiteral("en"));
    channel.answer(QStringLiteral("attach"), QVariantMap{{"maximized", false}, {"active", true}});
  }
  void TearDown() override { MwTheme::instance()->setLocaleCode(QStringLiteral("en")); }

  QQuickItem* load(bool attach = true) {
    if (attach) mwtest::await(chrome.attach());
    harness.engine().rootContext()->setContextProperty(QStringLiteral("testChrome"), &chrome);
    return harness.load(kFrame);
  }
  void hostState(bool maximized, bool active) {
    mwtest::await(channel.sendToApp(QStringLiteral("state"),
                                    QVariantMap{{"maximized", maximized}, {"active", active}}));
    settle();
  }
  // Lets bindings run and a deactivated Loader's items go.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QQuickItem* item(const char* name) { return harness.find(QString::fromLatin1(name)); }
  double sceneX(QQuickItem* i) { return i->mapToScene(QPointF(0, 0)).x(); }

  FakeHostChannel channel{WindowChrome::kChannel};
  WindowChrome chrome{channel};
  QuickHarness harness{QSize(800, 300)};
};

}  // namespace

TEST_F(TitleBarViewTest, NoHostNoBarAndTheContentKeepsTheWholeFrame) {
  channel.removeHost();
  mwtest::await(chrome.attach());
  ASSERT_NE(load(false), nullptr);
  EXPECT_EQ(item("windowTitleBar"), nullptr);
  EXPECT_EQ(item("titleBarBox")->height(), 0);
  EXPECT_EQ(item("page")->height(), 300);
}

TEST_F(TitleBarViewTest, ShowsMinimizeMaximizeCloseAndRestoreWhileMaximized) {
  ASSERT_NE(load(), nullptr);
  EXPECT_EQ(item("windowTitleBar")->height(), TitleBarStyle::kBarHeight);
  EXPECT_EQ(item("page")->height(), 300 - TitleBarStyle::kBarHeight);
  for (const char* name : {"captionMinimize", "captionMaximize", "captionClose"}) {
    QQuickItem* b = item(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->width(), 46);
    EXPECT_EQ(b->height(), 36);
  }
  EXPECT_EQ(item("captionRestore"), nullptr);
  EXPECT_EQ(item("captionMaximize")->property("label").toString(), QStringLiteral("Maximize"));
  ASSERT_NE(item("resizeTop"), nullptr);

  hostState(true, true);
  EXPECT_EQ(item("captionMaximize"), nullptr);
  QQuickItem* restore = item("captionRestore");
  ASSERT_NE(restore, nullptr);
  EXPECT_EQ(restore->property("label").toString(), QStringLiteral("Restore"));
  EXPECT_EQ(restore->property("glyph").toInt(), int(GlyphPainter::Glyph::Restore));
  for (const char* zone : {"resizeTop", "resizeTopLeft", "resizeTopRight"}) {
    EXPECT_EQ(item(zone), nullptr) << zone;
  }
}
