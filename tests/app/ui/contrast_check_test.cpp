// The contrast check measures what a window draws: a text against what is
// behind it, a control's outline and its focus ring against what surrounds
// them, and leaves alone what a screen fixes on purpose or cannot act.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickWindow>

#include "check_fixture.h"
#include "contrast_check.h"
#include "layout_check.h"
#include "quick_harness.h"
#include "ui/mw_theme.h"

namespace {

struct ContrastCase {
  const char* name;
  bool light;            // the kit's light palette rather than the dark one
  const char* body;      // children of a 400x300 root Item
  const char* expected;  // the start of the one fault, or "" for none
};

class ContrastCheck : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastCheck, FindsWhatAPersonCannotRead) {
  const ContrastCase& c = GetParam();
  QuickHarness h({400, 300});
  MwTheme::instance()->setDark(!c.light);
  ASSERT_TRUE(checkfixture::loadSettled(h, c.body));
  const QList<contrastcheck::Fault> faults =
      contrastcheck::check(h.window(), h.window()->grabWindow());
  MwTheme::instance()->setDark(true);
  const QString report = contrastcheck::describe(faults);
  if (*c.expected == 0) {
    EXPECT_TRUE(faults.isEmpty()) << report.toStdString();
  } else {
    ASSERT_EQ(faults.size(), 1) << report.toStdString();
    EXPECT_TRUE(faults.first().line.startsWith(QLatin1String(c.expected))) << report.toStdString();
  }
}

// A control with a transparent box outlined in `border`, on white.
#define OUTLINED(border)                                                                  \
  "Rectangle { anchors.fill: parent; color: \"#FFFFFF\"\n"                                \
  "  MwPressable { objectName: \"outlined\"; x: 40; y: 40; semanticsLabel: \"Copy IP\"\n" \
  "    Rectangle { implicitWidth: 120; implicitHeight: 40; radius: 12\n"                  \
  "      color: \"transparent\"; border.width: 1; border.color: \"" border "\" } } }"

INSTANTIATE_TEST_SUITE_P(
    Cases, ContrastCheck,
    ::testing::Values(
        ContrastCase{"ReadableText", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Text { x: 20; y: 20; text: "My devices"; color: "#0B1222"; font.pixelSize: 14 } })",
                     ""},
        // Pale green words on a pale cyan pill on the pale sidebar.
        ContrastCase{"PaleTextOnAPalePill", false,
                     R"(Rectangle { anchors.fill: parent; color: "#EEF2F8"
                 Rectangle { x: 20; y: 20; width: 80; height: 20; radius: 10; color: "#C9F1F8"
                   Text { anchors.centerIn: parent; text: "3 online"; color: "#6EE7B7"
                          font.pixelSize: 11 } } })",
                     "text: text \"3 online\" is 1.3:1"},
        // Grey at about 3.9:1 on white reads at 18 px, or 14 px bold, not below.
        ContrastCase{"LargeTextNeedsLess", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Text { y: 20; text: "Gaming"; color: "#808080"; font.pixelSize: 18 }
                 Text { y: 60; text: "Gaming"; color: "#808080"; font.pixelSize: 14
                        font.weight: Font.Bold } })",
                     ""},
        ContrastCase{"SmallTextNeedsMore", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Text { y: 20; text: "Gaming"; color: "#808080"; font.pixelSize: 14 } })",
                     "text: text \"Gaming\" is 3.9:1"},
        // Dark ink faded to a fifth is pale.
        ContrastCase{"FadedText", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Item { opacity: 0.2
                   Text { y: 20; text: "Offline"; color: "#0B1222"; font.pixelSize: 14 } } })",
                     "text: text \"Offline\""},
        // Text the colour of what is behind it.
        ContrastCase{"InvisibleText", true,
                     R"(Rectangle { anchors.fill: parent; color: "#0D1424"
                 Text { y: 20; text: "Hidden words"; color: "#0D1424"; font.pixelSize: 14 } })",
                     "text: text \"Hidden words\" is 1.0:1"},
        ContrastCase{"PaintedText", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Item { anchors.fill: parent
                   property var paintedTexts: [{ text: "living-room-tv", x: 20, y: 20, width: 90,
                     height: 16, pixelSize: 13, weight: 600, color: "#F4F6FB" }] } })",
                     "text: QQuickItem painting \"living-room-tv\""},
        // A waiver names what its screen fixes, and hides nothing past it.
        ContrastCase{"DesignedContrast", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Text { y: 20; text: "Gaming"; color: "#C0C0C0"; font.pixelSize: 14
                        property var designedContrast: ({ ratio: 1.7 }) } })",
                     ""},
        ContrastCase{"BelowItsWaiver", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Text { y: 20; text: "Gaming"; color: "#C0C0C0"; font.pixelSize: 14
                        property var designedContrast: ({ ratio: 2.5 }) } })",
                     "text: text \"Gaming\" is 1.8:1"},
        ContrastCase{"WaiverHoldsOnlyItsColour", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Item { property var designedContrast: ({ ratio: 1.7, color: "#C0C0C0" })
                   Text { y: 20; text: "Gaming"; color: "#C0C0C0"; font.pixelSize: 14 }
                   Text { y: 60; text: "Friends"; color: "#C8C8C8"; font.pixelSize: 14 } } })",
                     "text: text \"Friends\""},
        // Muted ink that reads at full opacity, faded as its screen fixes.
        ContrastCase{"DesignedFade", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Item { opacity: 0.65; property var designedContrast: ({ opacity: 0.65 })
                   Text { y: 20; text: "Offline"; color: "#56637E"; font.pixelSize: 14 } } })",
                     ""},
        ContrastCase{"FadedBelowItsWaiver", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Item { opacity: 0.3; property var designedContrast: ({ opacity: 0.65 })
                   Text { y: 20; text: "Offline"; color: "#56637E"; font.pixelSize: 14 } } })",
                     "waiver: QQuickItem is faded to 0.30, below the 0.65"},
        ContrastCase{"WaiverNamingNothing", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 Text { y: 20; text: "Gaming"; color: "#0B1222"; font.pixelSize: 14
                        property bool designedContrast: true } })",
                     "waiver: text \"Gaming\" names neither"},
        // A control that cannot act need not be read.
        ContrastCase{"DisabledControl", false,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 MwPressable { interactive: false; semanticsLabel: "Ping"
                   Text { text: "Ping"; color: "#C0C0C0"; font.pixelSize: 14 } } })",
                     ""},
        ContrastCase{"FaintOutline", false, OUTLINED("#D8DFEB"),
                     "outline: MwPressable \"Copy IP\" (outlined) is 1.3:1"},
        ContrastCase{"StrongOutline", false, OUTLINED("#56637E"), ""},
        // An outline button: its words show where it is.
        ContrastCase{"OutlineAroundItsWords", true,
                     R"(Rectangle { anchors.fill: parent; color: "#FFFFFF"
                 MwButton { x: 40; y: 40; label: "Copy IP"; kind: ButtonKind.Outline } })",
                     ""},
        // A ring the colour of the control it rings, and touching it.
        ContrastCase{"RingOnItsOwnColour", false,
                     R"(Rectangle { anchors.fill: parent; color: "#070B14"
                 Rectangle { id: box; x: 40; y: 40; width: 120; height: 40; color: "#22D3EE" }
                 Item { property color focusRingColor: "#22D3EE"; property real focusRingGap: 0
                        property real focusRingSpread: 2; property Item target: box } })",
                     "focus ring: the ring of an item is 1.0:1 against the control's edge"},
        // A pale ring on a pale page.
        ContrastCase{"PaleRing", false,
                     R"(Rectangle { anchors.fill: parent; color: "#F4F6FB"
                 Rectangle { id: box; x: 40; y: 40; width: 120; height: 40; color: "transparent" }
                 Item { property color focusRingColor: "#22D3EE"; property real focusRingGap: 2
                        property real focusRingSpread: 2; property Item target: box } })",
                     "focus ring: the ring of an item is 1.7:1 against what surrounds it"},
        // The same ring on a row of a scroll area: measured where it stands
        // in full, left to the keyboard walk while the row is partly
        // scrolled out (the focus scrolls it in first).
        ContrastCase{"PaleRingInAScrollArea", false,
                     R"(Rectangle { anchors.fill: parent; color: "#F4F6FB"
                 Flickable { y: 20; width: 400; height: 100; clip: true; contentHeight: 300
                   Rectangle { id: box; x: 40; y: 20; width: 120; height: 40; color: "transparent" }
                   Item { property color focusRingColor: "#22D3EE"; property real focusRingGap: 2
                          property real focusRingSpread: 2; property Item target: box } } })",
                     "focus ring: the ring of an item is 1.7:1 against what surrounds it"},
        ContrastCase{"PaleRingPartlyScrolledOut", false,
                     R"(Rectangle { anchors.fill: parent; color: "#F4F6FB"
                 Flickable { y: 20; width: 400; height: 100; clip: true; contentHeight: 300
                   Rectangle { id: box; x: 40; y: 80; width: 120; height: 40; color: "transparent" }
                   Item { property color focusRingColor: "#22D3EE"; property real focusRingGap: 2
                          property real focusRingSpread: 2; property Item target: box } } })",
                     ""},
        // The kit's primary button, focus ring and all, in either palette.
        ContrastCase{"PrimaryButtonDark", false,
                     R"(Rectangle { anchors.fill: parent; color: MwTheme.pal.bg
                 MwButton { x: 40; y: 40; label: "Add device"; kind: ButtonKind.Primary } })",
                     ""},
        ContrastCase{"PrimaryButtonLight", true,
                     R"(Rectangle { anchors.fill: parent; color: MwTheme.pal.bg
                 MwButton { x: 40; y: 40; label: "Add device"; kind: ButtonKind.Primary } })",
                     ""}),
    [](const ::testing::TestParamInfo<ContrastCase>& info) {
      return std::string(info.param.name);
    });

TEST(ContrastRatio, FollowsTheRelativeLuminanceOfBothColours) {
  EXPECT_NEAR(contrastcheck::ratio(Qt::black, Qt::white), 21.0, 0.01);
  EXPECT_NEAR(contrastcheck::ratio(Qt::white, Qt::black), 21.0, 0.01);
  EXPECT_NEAR(contrastcheck::ratio(QColor("#808080"), Qt::white), 3.95, 0.01);
  EXPECT_NEAR(contrastcheck::ratio(QColor("#22D3EE"), QColor("#22D3EE")), 1.0, 0.001);
}

}  // namespace
