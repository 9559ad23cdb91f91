/*
 * Loads the window frame in a test scene over a chrome whose host is a fake channel, and checks
 * both directions of that link. State sent by the fake host passes through the chrome into
 * bindings, where item sizes, labels and colours are read back. Mouse events sent to the window
 * pass through the items into the chrome, where the channel's recorded calls are read back in
 * order. The language is shared by the whole process, so the fixture puts English back around each
 * of its tests. The plain tests at the end check colours, glyph shapes and status text without a
 * scene.
 */
#include <gtest/gtest.h>
#include <QQmlContext>
#include <QTest>

#include "core/desktop/fake_host_channel.h"
#include "glyph_painter.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "title_bar_style.h"
#include "tray_status.h"
#include "ui/mw_theme.h"
#include "wait_for.h"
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

// Members are destroyed in reverse order, so the harness with its scene goes first, while the
// chrome its bindings point to, and the channel under that, still exist.
class TitleBarViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
    // The scripted reply to attach: a normal, active window. Tests that need another state send it
    // later with hostState().
    channel.answer(QStringLiteral("attach"), QVariantMap{{"maximized", false}, {"active", true}});
  }
  // The language object is a singleton, so without this the Arabic test would leave later tests
  // mirrored and translated.
  void TearDown() override { AppLanguage::instance()->setChosenCode(QStringLiteral("en")); }

  // Attaches before the scene is built, so the bar is there from the first layout. Pass false when
  // the test has already attached by itself. The context property must be set before the load,
  // because the frame binds to testChrome while it is created.
  QQuickItem* load(bool attach = true) {
    if (attach) mwtest::await(chrome.attach());
    harness.engine().rootContext()->setContextProperty(QStringLiteral("testChrome"), &chrome);
    return harness.load(kFrame);
  }
  // The host reports a new state; the chrome has taken it on return.
  void hostState(bool maximized, bool active) {
    mwtest::await(channel.sendToApp(QStringLiteral("state"),
                                    QVariantMap{{"maximized", maximized}, {"active", active}}));
    EXPECT_EQ(chrome.maximized(), maximized);
    EXPECT_EQ(chrome.active(), active);
  }
  QQuickItem* item(const char* name) { return harness.find(QString::fromLatin1(name)); }
  // The left edge in window coordinates. Mirroring moves items but not this axis, so 0 is the
  // physical left in both languages.
  double sceneX(QQuickItem* i) { return i->mapToScene(QPointF(0, 0)).x(); }

  FakeHostChannel channel{WindowChrome::kChannel};
  WindowChrome chrome{channel};
  QuickHarness harness{QSize(800, 300)};
};

}  // namespace

TEST_F(TitleBarViewTest, NoHostNoBarAndTheContentKeepsTheWholeFrame) {
  channel.removeHost();
  mwtest::await(chrome.attach());
  // The attach above has already failed to find a host, so load() must not attach again. The box
  // around the bar still exists but collapses to height 0, which leaves the page all 300 pixels.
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
  // Maximize and Restore take turns in one place in the row, so exactly one of the two names can
  // be found at a time.
  EXPECT_EQ(item("captionRestore"), nullptr);
  EXPECT_EQ(item("captionMaximize")->property("label").toString(), QStringLiteral("Maximize"));
  ASSERT_NE(item("resizeTop"), nullptr);

  hostState(true, true);
  // The Loader swaps the button; the old one goes with the deferred deletes.
  ASSERT_TRUE(mwtest::waitFor(
      [&] { return item("captionMaximize") == nullptr && item("captionRestore") != nullptr; }));
  // Looked up only after the wait, since the button is a new item and not the old one with another
  // label.
  QQuickItem* restore = item("captionRestore");
  EXPECT_EQ(restore->property("label").toString(), QStringLiteral("Restore"));
  EXPECT_EQ(restore->property("glyph").toInt(), int(GlyphPainter::Glyph::Restore));
  // A maximised window has no edge to pull, so the zones must be gone and not just disabled.
  for (const char* zone : {"resizeTop", "resizeTopLeft", "resizeTopRight"}) {
    EXPECT_EQ(item(zone), nullptr) << zone;
  }
}

TEST_F(TitleBarViewTest, ArabicMirrorsTheRowButNotTheResizeZones) {
  // Chosen before the load, so the scene is mirrored from its first layout.
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  ASSERT_NE(load(), nullptr);
  // Caption buttons at the left end, close outermost; the logo at the right.
  EXPECT_EQ(sceneX(item("captionClose")), 0);
  // Counted from the left edge: close at 0, maximise at 46, minimise at 92.
  EXPECT_EQ(sceneX(item("captionMinimize")), 2 * 46);
  EXPECT_GT(sceneX(item("titleBarLogo")), 700);
  EXPECT_EQ(item("captionClose")->property("label").toString(), QStringLiteral("إغلاق"));
  // The product name is not translated, unlike the button labels.
  EXPECT_EQ(item("titleBarName")->property("text").toString(), QStringLiteral("Marrowin"));
  // The zones stand for physical window edges, so they must not swap sides with the text
  // direction. The corners are 8 wide, so the top zone runs from 8 for 784 pixels and ends at 792,
  // where the right corner begins.
  EXPECT_EQ(sceneX(item("resizeTopLeft")), 0);
  EXPECT_EQ(sceneX(item("resizeTopRight")), 800 - 8);
  EXPECT_EQ(sceneX(item("resizeTop")), 8);
  EXPECT_EQ(item("resizeTop")->width(), 800 - 16);
}

TEST_F(TitleBarViewTest, EnglishPutsTheCaptionButtonsAtTheRight) {
  ASSERT_NE(load(), nullptr);
  // The close button is outermost here as well: its left edge is at 754 and its right edge touches
  // 800.
  EXPECT_EQ(sceneX(item("captionClose")), 800 - 46);
  EXPECT_EQ(sceneX(item("titleBarLogo")), TitleBarStyle::kStartInset);
  EXPECT_EQ(sceneX(item("resizeTopLeft")), 0);
}

// Several gestures are sent first and the recorded calls compared as one list, so an extra or
// misplaced call fails the test as surely as a missing one.
TEST_F(TitleBarViewTest, PointerGesturesCallTheChrome) {
  ASSERT_NE(load(), nullptr);
  QWindow* w = harness.window();
  const QPoint drag = harness.centreOf(item("titleBarDragArea"));
  QTest::mouseDClick(w, Qt::LeftButton, {}, drag);
  QTest::mouseClick(w, Qt::RightButton, {}, drag);
  QTest::mouseClick(w, Qt::LeftButton, {}, harness.centreOf(item("captionMinimize")));
  QTest::mouseClick(w, Qt::LeftButton, {}, harness.centreOf(item("captionClose")));
  // Double-clicking a caption button is two taps of it, not a maximise.
  QTest::mouseDClick(w, Qt::LeftButton, {}, harness.centreOf(item("captionMinimize")));
  // mid(1) drops the attach made by load(). The last two entries both come from the double click
  // on the minimise button.
  EXPECT_TRUE(mwtest::waitForEq(
      [&] { return channel.methods().mid(1); },
      QStringList{"toggleMaximize", "systemMenu", "minimize", "close", "minimize", "minimize"}));

  // A pan from the drag area starts a system move.
  const qsizetype before = channel.calls.size();
  QTest::mousePress(w, Qt::LeftButton, {}, drag);
  // Ten moves of 4 pixels, held down throughout, carry the pointer past the drag threshold in
  // small steps. However many moves follow, one press may start only one system move.
  for (int dx = 4; dx <= 40; dx += 4) QTest::mouseMove(w, drag + QPoint(dx, 0));
  QTest::mouseRelease(w, Qt::LeftButton, {}, drag + QPoint(40, 0));
  EXPECT_TRUE(mwtest::waitForEq([&] { return channel.methods().mid(before); },
                                QStringList{QStringLiteral("startDrag")}));
}

TEST_F(TitleBarViewTest, OnlyAPrimaryPressOnAResizeZoneStartsAResize) {
  ASSERT_NE(load(), nullptr);
  QWindow* w = harness.window();
  // The points lie inside the zones: (400, 1) is in the top strip, (2, 2) in the left corner, and
  // (797, 3) in the right corner, which starts at 792.
  QTest::mousePress(w, Qt::RightButton, {}, QPoint(400, 1));
  QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(400, 1));
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(400, 1));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(400, 1));
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(797, 3));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(797, 3));
  // Calls keep their order: the right button's press, had it called
  // anything (a resize, a menu), would show before the first resize.
  EXPECT_TRUE(mwtest::waitForEq([&] { return channel.argumentsOf(QStringLiteral("startResize")); },
                                QList<QVariant>{"top", "topLeft", "topRight"}));
  // The full list also proves that no other method was called, since argumentsOf() looks at
  // startResize alone.
  EXPECT_EQ(channel.methods(),
            (QStringList{"attach", "startResize", "startResize", "startResize"}));
}

TEST_F(TitleBarViewTest, InactiveWindowDimsTheLogoAndGreysTitleAndGlyphs) {
  ASSERT_NE(load(), nullptr);
  const MwPalette& pal = MwTheme::instance()->pal();
  QQuickItem* minimize = item("captionMinimize");
  // Reads the colour from the glyph item inside the button, as that is what is painted.
  auto glyph = [&](QQuickItem* b) {
    return b->findChild<QQuickItem*>("captionGlyph")->property("color").value<QColor>();
  };
  EXPECT_EQ(item("titleBarLogo")->opacity(), 1.0);
  EXPECT_EQ(glyph(minimize), pal.text);
  // Only the active flag differs from the attach reply. The window stays unmaximised, so the
  // buttons are not swapped and the minimize pointer remains valid.
  hostState(false, false);
  EXPECT_DOUBLE_EQ(item("titleBarLogo")->opacity(), 0.55);
  EXPECT_EQ(item("titleBarName")->property("color").value<QColor>(), pal.textMuted);
  EXPECT_EQ(glyph(minimize), pal.textMuted);
  // The close button still turns red and white under the pointer.
  QQuickItem* close = item("captionClose");
  QTest::mouseMove(harness.window(), harness.centreOf(close));
  // Hover is awaited before the colour is read, because the white glyph depends on it. The window
  // is still inactive here, so hover must win over the muted colour.
  ASSERT_TRUE(mwtest::waitFor([&] { return close->property("hovered").toBool(); }));
  EXPECT_EQ(glyph(close), QColor(Qt::white));
}

TEST_F(TitleBarViewTest, LeavingACaptionButtonWithTheButtonDownClearsItsPressedLook) {
  ASSERT_NE(load(), nullptr);
  QWindow* w = harness.window();
  QQuickItem* close = item("captionClose");
  QTest::mouseMove(w, harness.centreOf(close));
  QTest::mousePress(w, Qt::LeftButton, {}, harness.centreOf(close));
  EXPECT_TRUE(close->property("pressed").toBool());
  // The point is in the page, well below the bar, and the button is still held down. Both looks
  // must clear on leaving, without waiting for the release.
  QTest::mouseMove(w, QPoint(300, 150));
  EXPECT_FALSE(close->property("pressed").toBool());
  EXPECT_FALSE(close->property("hovered").toBool());
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(300, 150));
  // Calls keep their order: once a later tap's call is in, a close from the
  // release would be in too.
  QTest::mouseClick(w, Qt::LeftButton, {}, harness.centreOf(item("captionMinimize")));
  ASSERT_TRUE(mwtest::waitFor([&] { return channel.methods().contains("minimize"); }));
  EXPECT_FALSE(channel.methods().contains(QStringLiteral("close")));
}

TEST(CaptionColours, CloseIsRedUnderThePointerOthersTakeTheTextColour) {
  TitleBarStyle* style = TitleBarStyle::instance();
  const MwPalette& pal = MwPalette::dark();
  // The three flags are close button, hovered and pressed. Pressed keeps the close fill but lowers
  // its alpha to 0.85, compared with a tolerance because a colour stores alpha in integer steps.
  EXPECT_EQ(style->buttonFill(pal, true, true, false), QColor(0xC4, 0x2B, 0x1C));
  EXPECT_NEAR(style->buttonFill(pal, true, true, true).alphaF(), 0.85, 0.005);
  EXPECT_EQ(style->buttonFill(pal, true, false, false), QColor(Qt::transparent));
  // The other buttons tint with the palette's text colour, at 7 percent under the pointer and 12
  // percent while pressed, so the fill follows the theme.
  QColor hover = pal.text;
  hover.setAlphaF(0.07f);
  QColor press = pal.text;
  press.setAlphaF(0.12f);
  EXPECT_EQ(style->buttonFill(pal, false, true, false), hover);
  EXPECT_EQ(style->buttonFill(pal, false, true, true), press);
  EXPECT_EQ(style->glyphColor(pal, true, false, true, false), QColor(Qt::white));
  EXPECT_EQ(style->glyphColor(pal, false, true, false, false), pal.textMuted);
}

TEST(GlyphPaths, StayInsideTheirTenByTenSquare) {
  using G = GlyphPainter::Glyph;
  for (G g : {G::Minimize, G::Maximize, G::Restore, G::Close}) {
    const QRectF box = GlyphPainter::path(g).boundingRect();
    EXPECT_GE(box.left(), 0);
    EXPECT_GE(box.top(), 0);
    EXPECT_LE(box.right(), 10);
    EXPECT_LE(box.bottom(), 10);
  }
  // A flat line has a bounding box of height 0. Half coordinates put a one pixel stroke on whole
  // pixels, and Restore, from 0.5 to 9.5, stays inside the square.
  EXPECT_EQ(GlyphPainter::path(G::Minimize).boundingRect(), QRectF(0, 5.5, 10, 0));
  EXPECT_EQ(GlyphPainter::path(G::Restore).boundingRect(), QRectF(0.5, 0.5, 9, 9));
}

TEST(TrayStatusForViews, ReadsAStatusMapOrNone) {
  TrayStatus status;
  // An empty variant means there is no status at all, which reads differently from a status whose
  // state is stopped.
  EXPECT_EQ(status.line("en", QVariant()), QStringLiteral("Background service is off"));
  EXPECT_EQ(status.line("ar", QVariant()), QStringLiteral("الخدمة الخلفية متوقفة"));
  EXPECT_EQ(status.line("en", QVariantMap{{"state", "stopped"}}), QStringLiteral("Disconnected"));
  // The name and the address are each wrapped in U+2066 and U+2069, the left-to-right isolate and
  // its end, so they keep their order when the line is shown in right-to-left text.
  EXPECT_EQ(status.line("en", QVariantMap{{"state", "connected"},
                                          {"deviceName", "pc"},
                                          {"meshIp", "100.64.0.1"}}),
            QStringLiteral("Connected · \u2066pc\u2069 · \u2066100.64.0.1\u2069"));
}
