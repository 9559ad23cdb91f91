// The layout check finds each kind of fault a person would see, and leaves
// alone what is laid out on purpose: content scrolled out of view, a badge
// marked as a designed overlap, a dialog over a page, a width marked as a
// designed cut.
#include <gtest/gtest.h>

#include <QQuickWindow>

#include "check_fixture.h"
#include "layout_check.h"
#include "quick_harness.h"

namespace {

struct LayoutCase {
  const char* name;
  const char* body;      // children of a 400x300 root Item
  const char* expected;  // the start of the one fault, or "" for none
};

class LayoutCheck : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCheck, FindsWhatAPersonWouldSee) {
  const LayoutCase& c = GetParam();
  QuickHarness h({400, 300});
  ASSERT_TRUE(checkfixture::loadSettled(h, c.body));
  const QList<layoutcheck::Fault> faults = layoutcheck::check(h.window());
  const QString report = layoutcheck::describe(faults);
  if (*c.expected == 0) {
    EXPECT_TRUE(faults.isEmpty()) << report.toStdString();
  } else {
    ASSERT_EQ(faults.size(), 1) << report.toStdString();
    EXPECT_TRUE(faults.first().line.startsWith(QLatin1String(c.expected))) << report.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCheck,
    ::testing::Values(
        // A maximum width of the text's own implicit width, rounded down by
        // the layout, cuts a name that fits.
        LayoutCase{"CutWithRoom",
                   R"(RowLayout { Text { text: "Maya Haddad"; elide: Text.ElideRight;
                 Layout.maximumWidth: Math.floor(implicitWidth) } })",
                   "cut with room: text \"Maya Haddad\""},
        // A row that is full: the name gives way to what stands beside it.
        LayoutCase{"CutWhereItDoesNotFit",
                   R"(Rectangle { width: 150; height: 40; color: "#223"
                 RowLayout { anchors.fill: parent; spacing: 8
                   Text { text: "Maya Haddad al-Khatib"; elide: Text.ElideRight
                          Layout.fillWidth: true }
                   Rectangle { implicitWidth: 80; implicitHeight: 20; color: "#345" } } })",
                   ""},
        // Cut beside free space, whatever holds the text narrow: a maximum
        // width, a preferred width, a flex share of a row whose other cells
        // are nearly empty, a box that does not fill its row.
        LayoutCase{"CutBesideRoomByMaximumWidth",
                   R"(RowLayout { width: 400
                 Text { text: "mira-desktop-12"; elide: Text.ElideRight; Layout.maximumWidth: 60 }
                 Text { text: "Online" } })",
                   "cut beside free space: text \"mira-desk"},
        LayoutCase{"CutBesideRoomByPreferredWidth",
                   R"(RowLayout { width: 400
                 Text { text: "100.101.0.12"; elide: Text.ElideRight; Layout.preferredWidth: 50 }
                 Item { Layout.fillWidth: true } })",
                   "cut beside free space: text \"100.1"},
        LayoutCase{"CutBesideRoomByFlexShare",
                   R"(Rectangle { width: 400; height: 40; color: "#223"
                 Row { anchors.fill: parent
                   Item { width: parent.width * 0.3; height: 40
                     Text { x: 12; width: parent.width - 24; text: "Relay FRA · 38 ms"
                            elide: Text.ElideRight } }
                   Item { width: parent.width * 0.35; height: 40; Text { x: 12; text: "—" } }
                   Item { width: parent.width * 0.35; height: 40; Text { x: 12; text: "—" } } } })",
                   "cut beside free space: text \"Relay FRA"},
        LayoutCase{"CutBesideRoomInABoxThatDoesNotFill",
                   R"(Rectangle { width: 400; height: 40; color: "#223"
                 Text { width: 60; text: "living-room-tv"; elide: Text.ElideRight } })",
                   "cut beside free space: text \"living-r"},
        LayoutCase{"CutBesideRoomPainted",
                   R"(Rectangle { width: 400; height: 60; color: "#223"
                 Item { anchors.fill: parent
                   property var paintedTexts: [{ text: "you · 100.101.0.1", x: 40, y: 10,
                     width: 50, height: 16, implicitWidth: 120, truncated: true }]
                   property var paintedMarks: [Qt.rect(10, 10, 20, 20)] } })",
                   "cut beside free space: QQuickItem painting \"you"},
        // Only the spacing of the row lies beside it: no room to give.
        LayoutCase{"CutBesideItsNeighbour",
                   R"(RowLayout { width: 200; spacing: 20
                 Text { text: "Maya Haddad al-Khatib"; elide: Text.ElideRight
                        Layout.fillWidth: true }
                 Text { text: "Online" } })",
                   ""},
        // A width the screen fixes says so, and waives no narrower cut.
        LayoutCase{"DesignedCut",
                   R"(RowLayout { width: 400
                 Text { text: "mira-desktop-12"; elide: Text.ElideRight; Layout.maximumWidth: 60
                        property var designedCut: ({ width: 60 }) } })",
                   ""},
        LayoutCase{"CutNarrowerThanItsWaiver",
                   R"(RowLayout { width: 400
                 Text { text: "mira-desktop-12"; elide: Text.ElideRight; Layout.maximumWidth: 60
                        property var designedCut: ({ width: 90 }) } })",
                   "cut beside free space: text \"mira-desk"},
        LayoutCase{"WaiverWithoutAWidth",
                   R"(Text { text: "mira"; property bool designedCut: true })",
                   "waiver: text \"mira\" names no width"},
        LayoutCase{"TextsOverlap",
                   R"(Text { text: "Open at sign-in" }
                Text { x: 20; y: 4; text: "Stay connected" })",
                   "overlap: text \"Open at sign-in\""},
        LayoutCase{"TextsThatTouch",
                   R"(Text { id: a; text: "One" }
                Text { x: a.width + 1; text: "Two" })",
                   ""},
        LayoutCase{"ControlsOverlap",
                   R"(MwToggle { objectName: "first" }
                MwToggle { objectName: "second"; x: 10; y: 10 })",
                   "overlap: MwToggle (first)"},
        // A text over a switch or an icon, which it does not hold.
        LayoutCase{"TextUnderASwitch",
                   R"(Text { text: "Stay connected" }
                MwToggle { x: 40 })",
                   "overlap: text \"Stay connected\""},
        LayoutCase{"TextOverAnIcon",
                   R"(MwIcon { icon: "stop"; size: 24 }
                Text { x: 8; y: 4; text: "Mira shared a device" })",
                   "overlap: text \"Mira shared a device\""},
        LayoutCase{"TextsInsideTheirControls",
                   R"(MwPressable { width: 300; height: 44; toggle: true
                  Text { y: 12; text: "Stay connected" }
                  MwToggle { x: 240 } }
                MwButton { y: 60; label: "Add device"; icon: "stop" })",
                   ""},
        LayoutCase{"DesignedOverlap",
                   R"(Text { text: "Devices" }
                Text { x: 20; y: 4; text: "12"; property bool designedOverlap: true })",
                   ""},
        LayoutCase{"EachLayerByItself",
                   R"(Text { text: "The page below" }
                Item { anchors.fill: parent; property bool layoutLayer: true
                       Text { x: 20; y: 4; text: "A dialog over it" } })",
                   ""},
        LayoutCase{"Collapsed",
                   R"(RowLayout { width: 40
                 Text { text: "wide enough"; Layout.preferredWidth: 200 }
                 Text { text: "100.64.0.1:27015"; Layout.fillWidth: true } })",
                   "collapsed: text \"100.64.0.1:27015\""},
        // A pressable's box that gives no natural height is 0 px tall: its
        // fill is not drawn.
        LayoutCase{"CollapsedPressableBox",
                   R"(MwPressable { objectName: "lanRow"; width: 200; minimumHeight: 44
                   fillWidth: true
                   Rectangle { width: 200; height: 44; color: "#345" } })",
                   "collapsed: the box of MwPressable (lanRow)"},
        LayoutCase{"PressableBoxOfItsNaturalHeight",
                   R"(MwPressable { width: 200; minimumHeight: 44; fillWidth: true
                   Rectangle { implicitHeight: 44; color: "#345" } })",
                   ""},
        LayoutCase{"PastTheWindow", R"(Text { x: 360; text: "Past the edge" })",
                   "outside: text \"Past the edge\""},
        LayoutCase{"PastAClip",
                   R"(Item { width: 60; height: 40; clip: true; objectName: "box"
                       Text { text: "Longer than the box" } })",
                   "outside: text \"Longer than the box\""},
        LayoutCase{"ScrolledOutOfView",
                   R"(ListView { width: 200; height: 60; clip: true; model: 20
                           delegate: Text { text: "Row " + index; height: 25 } })",
                   ""},
        // The view keeps its current row, culled, where the footer comes
        // once a filter has taken every row away.
        LayoutCase{"RowsAListLetGo",
                   R"(ListView { width: 300; height: 200; reuseItems: true
                           model: ListModel { id: rows
                               ListElement { name: "desk" } ListElement { name: "laptop-2" } }
                           delegate: Text { required property string name; text: name; height: 25 }
                           footer: Text { text: "No devices match" }
                           Timer { interval: 0; running: true; onTriggered: rows.clear() } })",
                   ""},
        LayoutCase{"HiddenOrTransparent",
                   R"(Text { text: "Shown" }
                Text { text: "Hidden"; visible: false }
                Item { opacity: 0; Text { text: "Faded out" } })",
                   ""}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
