// The tap check finds a tap that two pressables take and a press inside a
// dialog that reaches the barrier behind it, leaves alone a control that
// takes its tap alone inside a row, and acts on nothing.
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>

#include "check_fixture.h"
#include "layout_check.h"
#include "press_check.h"
#include "quick_harness.h"

namespace {

struct PressCase {
  const char* name;
  const char* body;      // children of a 400x300 root Item with a `taps` count
  const char* expected;  // the start of the one fault, or "" for none
};

class PressCheck : public ::testing::TestWithParam<PressCase> {};

// A barrier that closes on a click, under a dialog with a title and a button,
// the dialog's own items first.
#define DIALOG(own)                                                                      \
  "Rectangle { anchors.fill: parent; color: \"#80000000\"\n"                             \
  "  MouseArea { anchors.fill: parent; onClicked: taps += 1 } }\n"                       \
  "Rectangle { x: 100; y: 60; width: 200; height: 180; radius: 20; color: \"#FFFFFF\"\n" \
  "  " own                                                                               \
  "\n"                                                                                   \
  "  Text { x: 24; y: 24; text: \"Rename device\" }\n"                                   \
  "  MwButton { objectName: \"inner\"; x: 24; y: 120; label: \"Save\"\n"                 \
  "             onTapped: taps += 1 } }\n"

TEST_P(PressCheck, FindsATapThatActsTwiceOrFallsThrough) {
  const PressCase& c = GetParam();
  QuickHarness h({400, 300});
  ASSERT_TRUE(checkfixture::loadSettled(h, QByteArray("property int taps: 0\n") + c.body));
  const QList<presscheck::Fault> faults = presscheck::check(h.window());
  const QString report = presscheck::describe(faults);
  if (*c.expected == 0) {
    EXPECT_TRUE(faults.isEmpty()) << report.toStdString();
  } else {
    ASSERT_EQ(faults.size(), 1) << report.toStdString();
    EXPECT_TRUE(faults.first().line.startsWith(QLatin1String(c.expected))) << report.toStdString();
  }
  // The check's presses act on nothing, and leave the controls as a
  // person finds them: a click on the inner control still acts once.
  EXPECT_EQ(h.root()->property("taps").toInt(), 0);
  QQuickItem* inner = h.find("inner");
  ASSERT_NE(inner, nullptr);
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(inner));
  EXPECT_GE(h.root()->property("taps").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressCheck,
    ::testing::Values(
        // A subtitle with a tap handler over the row that toggles: the tap
        // opens the picker and unticks the row.
        PressCase{"HandlerOverARow",
                  R"(MwPressable { width: 300; height: 60; onTapped: taps += 1
                       Item { width: 300; height: 60 } }
                     Text { objectName: "inner"; x: 20; y: 20; text: "Office printer"
                            TapHandler { onTapped: taps += 1 } })",
                  "one tap, two actions: a tap at"},
        PressCase{"HandlerInsideAHandler",
                  R"(Item { width: 300; height: 60
                       TapHandler { onTapped: taps += 1 }
                       Text { objectName: "inner"; x: 20; y: 20; text: "Office printer"
                              TapHandler { onTapped: taps += 1 } } })",
                  "one tap, two actions: a tap at"},
        // A barrier that closes on a click, under a dialog that takes its
        // own clicks.
        PressCase{"DialogOverABarrier",
                  R"(MouseArea { anchors.fill: parent; onClicked: taps += 1
                       MouseArea { objectName: "inner"; x: 100; y: 100; width: 200; height: 100
                                   onClicked: taps += 1 } })",
                  ""},
        // A dialog over its barrier: a press on its title or its
        // margin closes it, unless the dialog takes its presses.
        PressCase{"BarrierBehindADialog",
                  "Item { anchors.fill: parent; property bool layoutLayer: true\n" DIALOG("") "}",
                  "falls through: a press at"},
        PressCase{"DialogThatTakesItsPresses",
                  "Item { anchors.fill: parent; property bool layoutLayer: true\n" DIALOG(
                      "MouseArea { anchors.fill: parent }") "}",
                  ""},
        // A menu over buttons: a press on its margin stays in it.
        PressCase{"MenuMarginOverAButton",
                  R"(MwButton { x: 100; y: 100; label: "Share"; onTapped: taps += 1 }
                     MwButton { objectName: "inner"; x: 280; y: 240; label: "More"
                                onTapped: taps += 1 }
                     Item { x: 60; y: 80
                       MwMenu { id: menu; MwMenuItem { text: "Remove friend" } }
                       Timer { running: true; interval: 0; onTriggered: menu.open() } })",
                  ""},
        PressCase{"ButtonInsideARow",
                  R"(MwPressable { width: 300; height: 60; onTapped: taps += 1
                       Item { width: 300; height: 60
                         MwButton { objectName: "inner"; x: 20; y: 8; label: "Pick"
                                    onTapped: taps += 1 } } })",
                  ""},
        // The same subtitle as a pressable of its own, above the row.
        PressCase{"OwnTapTarget",
                  R"(MwPressable { width: 300; height: 60; onTapped: taps += 1
                       Item { width: 300; height: 60 } }
                     MwPressable { objectName: "inner"; x: 20; y: 20; onTapped: taps += 1
                       Text { text: "Office printer" } })",
                  ""}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

}  // namespace
