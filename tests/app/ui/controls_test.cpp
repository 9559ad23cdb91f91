#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "quick_harness.h"
#include "ui/mw_theme.h"
#include "ui/widgets/control_style.h"
#include "ui/widgets/hex_color.h"

TEST(HexColor, ThreeOrSixDigitsElseTheFallback) {
  const QRgb fallback = 0xFF2A1A3A;
  const struct {
    const char* text;
    QRgb expected;
  } cases[] = {
      {"  #abc ", 0xFFAABBCC}, {"#1a2B3c", 0xFF1A2B3C}, {"1a2b3c", 0xFF1A2B3C},
      {"1a2#b3c", 0xFF1A2B3C}, {"#12345", fallback},    {"12345g", fallback},
      {"", fallback},          {"+12345", fallback},    {"0x1234", fallback},
      {"-1a2b3", fallback},    {"#1234567", fallback},  {"##abc", fallback},
  };
  for (const auto& c : cases) {
    const QColor got = mw::ui::hexColor(QString::fromUtf8(c.text));
    EXPECT_EQ(got.rgba(), c.expected) << '"' << c.text << '"';
  }
}

TEST(ToggleGeometry, KnobSitsAtTheEndEdgeWhenOn) {
  // Normal track 44 wide, padding 3, knob 20: start 3, end 21.
  EXPECT_EQ(mw::ui::toggleKnobX(false, false, false), 3);
  EXPECT_EQ(mw::ui::toggleKnobX(true, false, false), 21);
  EXPECT_EQ(mw::ui::toggleKnobX(true, false, true), 3);  // on is left in Arabic
  EXPECT_EQ(mw::ui::toggleKnobX(false, false, true), 21);
  EXPECT_EQ(mw::ui::toggleKnobX(true, true, false), 56 - 4 - 24);
  EXPECT_EQ(mw::ui::checkRadius(20), 5);
  EXPECT_EQ(mw::ui::checkRadius(18), 4);
}

TEST(Controls, ToggleWithoutHandlerIgnoresTapsAndKeys) {
  QuickHarness h;
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Row {
      property bool on: false
      MwToggle { objectName: "off"; value: false; interactive: false }
      MwToggle { objectName: "live"; value: parent.on; onToggledTo: v => parent.on = v }
    })"));
  QQuickItem* off = h.find("off");
  QSignalSpy offSpy(off, SIGNAL(toggledTo(bool)));
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(off));
  EXPECT_EQ(offSpy.count(), 0);

  QTest::keyClick(h.window(), Qt::Key_Tab);
  EXPECT_FALSE(off->hasActiveFocus());
  ASSERT_TRUE(h.find("live")->hasActiveFocus());
  QTest::keyClick(h.window(), Qt::Key_Space);
  EXPECT_TRUE(h.root()->property("on").toBool());
  QTest::keyClick(h.window(), Qt::Key_Return);
  EXPECT_FALSE(h.root()->property("on").toBool());
}

TEST(Controls, TappingTheSelectedSegmentPicksItAgain) {
  QuickHarness h;
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    MwSegmented {
      property var picks: []
      segments: [{value: "dark", label: "Dark"}, {value: "light", label: "Light"}]
      selected: "dark"
      onPicked: v => picks = picks.concat([v])
    })"));
  QQuickItem* first = h.find("segment_0");
  ASSERT_NE(first, nullptr);
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(first));
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(h.find("segment_1")));
  EXPECT_EQ(h.root()->property("picks").toStringList(), (QStringList{"dark", "light"}));
}

TEST(Controls, FieldsCapPastedTextAndTechnicalOnesStayLeftToRight) {
  MwTheme::instance()->setRtl(true);
  QuickHarness h;
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      width: 400
      MwTextField { objectName: "field"; width: 400; maximumLength: 256; technical: true }
      MwSearchField { objectName: "search" }
    })"));
  QGuiApplication::clipboard()->setText(QString(500, 'x'));
  for (const char* name : {"field", "search"}) {
    auto* input = h.find(name)->findChild<QQuickItem*>("input");
    ASSERT_NE(input, nullptr);
    QMetaObject::invokeMethod(input, "paste");
    EXPECT_EQ(input->property("text").toString().size(), QString(name) == "field" ? 256 : 120);
  }
  auto* technical = h.find("field")->findChild<QQuickItem*>("input");
  EXPECT_EQ(technical->property("effectiveHorizontalAlignment").toInt(), Qt::AlignLeft);
  EXPECT_TRUE(technical->property("inputMethodHints").toInt() & Qt::ImhNoPredictiveText);
  MwTheme::instance()->setRtl(false);
}
