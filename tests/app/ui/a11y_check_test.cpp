// The accessibility check finds each thing a screen reader would get wrong,
// and leaves alone what the kit hides or names on purpose.
#include <gtest/gtest.h>

#include <QQuickWindow>

#include "a11y_check.h"
#include "check_fixture.h"
#include "layout_check.h"
#include "quick_harness.h"

namespace {

struct A11yCase {
  const char* name;
  const char* body;      // children of a 400x300 root Item
  const char* expected;  // the start of the one fault, or "" for none
};

class A11yCheck : public ::testing::TestWithParam<A11yCase> {
 public:
  static void SetUpTestSuite() {
    QuickHarness::ensureApp();
    a11ycheck::activate();
  }
};

TEST_P(A11yCheck, FindsWhatAScreenReaderWouldMiss) {
  const A11yCase& c = GetParam();
  QuickHarness h({400, 300});
  ASSERT_TRUE(checkfixture::loadSettled(h, c.body));
  const QList<a11ycheck::Fault> faults = a11ycheck::check(h.window());
  const QString report = a11ycheck::describe(faults);
  if (*c.expected == 0) {
    EXPECT_TRUE(faults.isEmpty()) << report.toStdString();
  } else {
    ASSERT_EQ(faults.size(), 1) << report.toStdString();
    EXPECT_TRUE(faults.first().line.startsWith(QLatin1String(c.expected))) << report.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, A11yCheck,
    ::testing::Values(
        A11yCase{"KitTextIsRead",
                 R"(Column { MwText { text: "Mira Haddad" }
                          LtrText { text: "100.64.0.7" }
                          MwText { textFormat: Text.StyledText; text: "Routed through <b>desk</b>" } })",
                 ""},
        A11yCase{"BareTextIsNot", R"(Text { text: "In your room" })",
                 "unread: text \"In your room\""},
        // Named by the control around it, or hidden by it (a badge's count).
        A11yCase{"ReadThroughItsControl",
                 R"(Row { MwButton { label: "Save" }
                       MwIconButton { icon: "bell"; label: "Notifications"; count: 3 }
                       MwLink { text: "Show all" } })",
                 ""},
        A11yCase{"ScrolledAwayOrHidden",
                 R"(Text { text: "Hidden"; visible: false }
                Item { width: 100; height: 20; clip: true
                       Text { y: 40; text: "Clipped away" } })",
                 ""},
        A11yCase{"UnnamedControl",
                 R"(MwPressable { objectName: "more"; button: true
                               Item { width: 44; height: 44 } })",
                 "unnamed: MwPressable (more) is a button with no name"},
        // The value given where the toggle flag belongs: a plain pane.
        A11yCase{"ToggleNotCheckable",
                 R"(MwPressable { objectName: "connect"; semanticsLabel: "Connected"
                               toggled: true
                               MwCheckVisual { checked: true } })",
                 "toggle: MwPressable \"Connected\" (connect) is a pane that is not checkable"},
        // Checkable, its value given as another flag's: reads as off while
        // the tick is shown.
        A11yCase{"ToggleReadsOtherThanItShows",
                 R"(MwPressable { semanticsLabel: "Connected"; toggled: true
                               checkable: true
                               MwCheckVisual { checked: true } })",
                 "toggle: MwPressable \"Connected\" reads unchecked but shows on"},
        A11yCase{"TogglesThatSayWhatTheyShow",
                 R"(Column { MwToggle { value: true; semanticsLabel: "Exit node" }
                          MwToggle { value: false; semanticsLabel: "Subnet router" } })",
                 ""},
        A11yCase{"HiddenObjectInTheTree",
                 R"(Item { visible: false
                       Item { objectName: "mesh"; Accessible.role: Accessible.Grouping
                              Accessible.name: "Mesh" } })",
                 "hidden: QQuickItem (mesh) is hidden but in the tree"},
        A11yCase{"HiddenKitPiecesLeaveNothing",
                 R"(Column { visible: false
                          MwText { text: "Exit node is off" }
                          MwButton { label: "Choose" }
                          MwRow { semanticsLabel: "Account" } })",
                 ""},
        A11yCase{"RowHoldsItsContent",
                 R"(MwRow { width: 300; interactive: true; rowRole: RowRole.Selectable
                        inMutuallyExclusiveGroup: true; value: true
                        semanticsLabel: "This PC only"
                        Row { MwRadioVisual { selected: true }
                              MwText { text: "This PC only" } } })",
                 ""},
        // The row's pressable beside its content, not around it: the label
        // is read once by the row and again by itself.
        A11yCase{"RowContentBesideItsObject",
                 R"(Item { width: 300; height: 44
                       property int rowRole: 0
                       property bool interactive: true
                       MwPressable { anchors.fill: parent; button: true
                                     semanticsLabel: "Devices"
                                     Item { width: 300; height: 44 } }
                       MwText { text: "Devices" } })",
                 "outside its row: text \"Devices\""}),
    [](const ::testing::TestParamInfo<A11yCase>& info) { return std::string(info.param.name); });

}  // namespace
