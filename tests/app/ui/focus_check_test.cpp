// The keyboard check finds focus that starts or ends up behind an open
// layer, a layer Escape does not close and a form Enter does not send, and
// passes a layer that keeps the keyboard; over a whole window it finds a
// control Tab never reaches, a stop on a covered page, a focus out of
// sight, a focus that does not show (or shows too faintly), Tab against
// reading order and a focus lost once a menu or a fold closes.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "focus_check.h"
#include "layout_check.h"
#include "quick_harness.h"
#include "ui/focus_highlight.h"

namespace {

struct FocusCase {
  const char* name;
  const char* body;      // children of a 400x300 root Item
  bool enter;            // checkEnter() on a form, else check()
  const char* expected;  // the start of every fault, or "" for none
};

class FocusCheck : public ::testing::TestWithParam<FocusCase> {};

// The check fixture's root, where route frames can stand too.
bool loadSettled(QuickHarness& h, const QByteArray& children) {
  const QByteArray qml = QByteArray(R"(
    import QtQuick
    import QtQuick.Templates as T
    import Marrowin.Ui
    import Marrowin.Navigation
    Item {
      width: 400; height: 300
      )") + children + "\n}";
  return h.load(qml) != nullptr && layoutcheck::settle(h.window(), &h.engine());
}

// Every fault starts with `expected`, or there is none when it is "".
void expectFaults(const QList<focuscheck::Fault>& faults, const char* expected) {
  const std::string report = focuscheck::describe(faults).toStdString();
  if (*expected == 0) {
    EXPECT_TRUE(faults.isEmpty()) << report;
    return;
  }
  ASSERT_FALSE(faults.isEmpty());
  for (const focuscheck::Fault& f : faults)
    EXPECT_TRUE(f.line.startsWith(QLatin1String(expected))) << report;
}

TEST_P(FocusCheck, KeepsTheKeyboardInTheTopLayer) {
  const FocusCase& c = GetParam();
  QuickHarness h({400, 300});
  ASSERT_TRUE(loadSettled(
      h, QByteArray("MwButton { id: bell; objectName: \"bell\"; label: \"Notifications\" }\n") +
             c.body));
  ASSERT_NE(focuscheck::topLayer(h.window()), nullptr);
  if (c.enter) ASSERT_TRUE(focuscheck::isForm(h.window()));
  const QList<focuscheck::Fault> faults =
      c.enter ? focuscheck::checkEnter(h.window()) : focuscheck::check(h.window());
  expectFaults(faults, c.expected);
}

// A layer's form: a field, Cancel and Save.
#define MW_FORM                                                                 \
  "Column { width: 300\n"                                                       \
  "  MwTextField { objectName: \"first\"; label: \"Name\"; autofocus: true }\n" \
  "  MwButton { kind: ButtonKind.Outline; label: \"Cancel\" }\n"                \
  "  MwButton { id: save; label: \"Save\" } }\n"

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusCheck,
    ::testing::Values(FocusCase{"StaysInTheLayer",
                                "FocusLayer { y: 60; width: 400; height: 240; focus: true\n"
                                "  Keys.onEscapePressed: visible = false\n" MW_FORM "}",
                                false, ""},
                      // Qt's own Tab from a focus that rests on the layer, or from its
                      // only control, leaves it.
                      FocusCase{"OneControlAndTheFocusOnTheLayer",
                                R"(FocusLayer { y: 60; width: 400; height: 240; focus: true
                       Keys.onEscapePressed: visible = false
                       MwButton { label: "Close" } })",
                                false, ""},
                      // A focus scope alone lets Tab through to the bell behind it.
                      FocusCase{"TabLeaves",
                                "FocusScope { y: 60; width: 400; height: 240; focus: true\n"
                                "  property bool focusLayer: true\n"
                                "  Keys.onEscapePressed: visible = false\n" MW_FORM "}",
                                false, "tab: "},
                      FocusCase{"OpensWithTheFocusBehind",
                                "Component.onCompleted: bell.forceActiveFocus()\n"
                                "FocusLayer { y: 60; width: 400; height: 240\n"
                                "  Keys.onEscapePressed: visible = false\n" MW_FORM "}",
                                false, "focus: "},
                      FocusCase{"OpensOnTheSecondField",
                                R"(FocusLayer { y: 60; width: 400; height: 240; focus: true
                       Keys.onEscapePressed: visible = false
                       Column { width: 300
                         MwTextField { label: "Nameservers" }
                         MwTextField { label: "Search domains"; autofocus: true } } })",
                                false, "focus: "},
                      FocusCase{"EscapeLeavesItOpen",
                                "FocusLayer { y: 60; width: 400; height: 240; focus: true\n" MW_FORM
                                "}",
                                false, "escape: "},
                      // The route stack says the frame is a dialog on top: it is checked
                      // although it lost its flag, and lets Tab through.
                      FocusCase{"ARouteFrameWithoutTheFlag",
                                "RouteHostModel { id: routes }\n"
                                "RouteFrame { y: 60; width: 400; height: 240; focus: true\n"
                                "  stack: routes.stack; routeId: routes.stack.topRouteId\n"
                                "  kind: 1; focusLayer: false\n"
                                "  Keys.onEscapePressed: visible = false\n" MW_FORM "}",
                                false, "tab: "},
                      FocusCase{"AMenu",
                                R"(MwMenu { id: menu
                       Timer { running: true; interval: 0; onTriggered: menu.open() }
                       MwMenuItem { text: "Rename" } MwMenuItem { text: "Remove" } })",
                                false, ""},
                      // The form names its primary action but Enter in the field does
                      // nothing with it.
                      FocusCase{"EnterDoesNothing",
                                "FocusLayer { y: 60; width: 400; height: 240; focus: true\n"
                                "  property Item primaryAction: save\n" MW_FORM "}",
                                true, "enter: "},
                      FocusCase{"EnterSaves",
                                R"(FocusLayer { y: 20; width: 400; height: 280; focus: true
                       MwDialog { title: "Edit DNS"
                         MwTextField { label: "Nameservers"; autofocus: true }
                         actions: [
                           MwButton { kind: ButtonKind.Outline; label: "Cancel" },
                           MwButton { label: "Save" } ] } })",
                                true, ""}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// ---- Tab over a whole window ----

struct WalkCase {
  const char* name;
  const char* body;  // children of a 400x300 root Item
  const char* expected;
};

class FocusWalk : public ::testing::TestWithParam<WalkCase> {
 protected:
  void TearDown() override { FocusHighlight::instance()->reset(); }
};

TEST_P(FocusWalk, TabsRoundEveryControlInSightAndInOrder) {
  const WalkCase& c = GetParam();
  QuickHarness h({400, 300});
  // A dark page behind, as the app's.
  ASSERT_TRUE(loadSettled(
      h, QByteArray("Rectangle { anchors.fill: parent; color: \"#101418\" }\n") + c.body));
  expectFaults(focuscheck::walk(h.window()), c.expected);
}

// A control of its own look (no pressable: the window's ring is for those),
// `look` drawn over it while it has the focus.
#define MW_OWN(name, look)                           \
  "T.Button { objectName: \"" name                   \
  "\"; x: 20; y: 20; width: 80; height: 40\n"        \
  "  background: Rectangle { color: \"#2a3040\" }\n" \
  "  Rectangle { visible: parent.activeFocus; " look " } }\n"

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusWalk,
    ::testing::Values(
        WalkCase{"ButtonsFieldAndSwitch",
                 R"(Column { x: 20; y: 20; spacing: 12
                      MwTextField { width: 200; label: "Name" }
                      Row { spacing: 12
                        MwButton { label: "Cancel"; kind: ButtonKind.Outline }
                        MwButton { label: "Save" } }
                      MwToggle { semanticsLabel: "Exit node" } })",
                 ""},
        // Right to left, the mirrored row reads from the right.
        WalkCase{"MirroredRow",
                 R"(LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true
                    Row { x: 20; y: 20; spacing: 12
                      MwButton { label: "One" } MwButton { label: "Two" } })",
                 ""},
        // A scroll area follows the focus to its last row.
        WalkCase{"LongList",
                 R"(Flickable { anchors.fill: parent; contentHeight: column.height + 40; clip: true
                      Column { id: column; x: 20; y: 20; spacing: 8
                        Repeater { model: 9; MwButton { required property int index
                                                        label: "Row " + index } } } })",
                 ""},
        WalkCase{"NotReached",
                 R"(Row { x: 20; y: 20; spacing: 12
                      MwButton { label: "One" }
                      MwButton { label: "Two"; activeFocusOnTab: false } })",
                 "reach: "},
        WalkCase{"StopOnNothing",
                 R"(Row { x: 20; y: 20; spacing: 12
                      MwButton { label: "One" }
                      Item { width: 40; height: 40; activeFocusOnTab: true } })",
                 "reach: "},
        // A text read by keyboard is a Tab stop of its own, held to a
        // control's rules: with no ring layer here its focus does not show.
        WalkCase{"AReadingStopWithoutItsRing",
                 R"(MwButton { x: 20; y: 20; label: "Back" }
                    Flickable { x: 20; y: 80; width: 300; height: 120; clip: true
                      contentHeight: 400; activeFocusOnTab: true
                      MwText { width: 300; wrapMode: Text.Wrap
                               text: "Licence text, long enough to scroll" } })",
                 "seen: "},
        // The content is taller than the scroll area says: the last rows
        // cannot be brought into view.
        WalkCase{"OutOfSight",
                 R"(Flickable { anchors.fill: parent; contentHeight: 300; clip: true
                      Column { x: 20; y: 20; spacing: 8
                        Repeater { model: 9; MwButton { required property int index
                                                        label: "Row " + index } } } })",
                 "shown: "},
        // A bare field shows its caret and nothing round it.
        WalkCase{"OnlyACaret",
                 R"(Rectangle { x: 20; y: 20; width: 160; height: 32; color: "#2a3040"
                      TextInput { anchors.fill: parent; anchors.margins: 8; color: "white"
                                  text: "mesh"; activeFocusOnTab: true } })",
                 "seen: "},
        // Only a line under the control changes.
        WalkCase{"AnUnderline",
                 MW_OWN("Underlined",
                        "width: parent.width; height: 2; "
                        "anchors.bottom: parent.bottom; color: \"#22d3ee\""),
                 "seen: "},
        // An outline the control's own clip cuts on its right side.
        WalkCase{"ACutOutline",
                 R"(Item { x: 20; y: 20; width: 96; height: 60; clip: true
                      T.Button { x: 8; y: 8; width: 96; height: 40
                        background: Rectangle { color: "#2a3040" }
                        Rectangle { visible: parent.activeFocus; anchors.fill: parent
                                    anchors.margins: -3; color: "transparent"
                                    border.width: 2; border.color: "#22d3ee" } } })",
                 "seen: "},
        // Its own outline, whole and clear, shows the focus.
        WalkCase{"AClearOutline",
                 MW_OWN("Clear",
                        "anchors.fill: parent; anchors.margins: -3; color: \"transparent\"; "
                        "border.width: 2; border.color: \"#22d3ee\""),
                 ""},
        // An outline that shows, but too faint against the page.
        WalkCase{"AFaintOutline",
                 MW_OWN("Faint",
                        "anchors.fill: parent; anchors.margins: -3; color: \"transparent\"; "
                        "border.width: 2; border.color: \"#3a4250\""),
                 "seen: "},
        // A ring round the control's own box beside its label (a check box).
        WalkCase{"ARingRoundItsBox",
                 R"(T.Button { x: 20; y: 20; width: 200; height: 40
                      background: Rectangle { color: "#2a3040" }
                      Rectangle { x: 8; y: 12; width: 16; height: 16; color: "#101418" }
                      Rectangle { visible: parent.activeFocus; x: 5; y: 9; width: 22; height: 22
                                  color: "transparent"; border.width: 2; border.color: "#22d3ee" } })",
                 ""},
        // The same box filled, with nothing round it.
        WalkCase{"AFilledBox",
                 R"(T.Button { x: 20; y: 20; width: 200; height: 40
                      background: Rectangle { color: "#2a3040" }
                      Rectangle { x: 8; y: 12; width: 16; height: 16
                                  color: parent.activeFocus ? "#22d3ee" : "#101418" } })",
                 "seen: "},
        // Tab reaches a page that a pushed page covers.
        WalkCase{"ACoveredPage",
                 R"(RouteHostModel { id: routes }
                    MwButton { x: 20; y: 20; label: "Top" }
                    RouteFrame { y: 100; width: 400; height: 200; focusLayer: false
                      stack: routes.stack; routeId: 99999; kind: 0
                      MwButton { x: 20; y: 20; label: "Covered" } })",
                 "reach: "},
        // A layer that opens on its second control still reads from its first.
        WalkCase{"ALayerOpenedOnItsSecondControl",
                 R"(FocusLayer { y: 60; width: 400; height: 240; focus: true
                      Row { x: 20; y: 20; spacing: 12
                        MwButton { label: "One" }
                        MwButton { label: "Two"; focus: true } } })",
                 ""},
        // Two columns read one after the other.
        WalkCase{"TwoColumns",
                 R"(Column { x: 20; y: 20; spacing: 8
                      MwButton { label: "A1" } MwButton { label: "A2" } }
                    Column { x: 220; y: 20; MwButton { label: "B1" } })",
                 ""},
        WalkCase{"AgainstReading",
                 R"(MwButton { x: 20; y: 120; label: "Below" }
                    MwButton { x: 20; y: 20; label: "Above" })",
                 "order: "},
        // Right to left, a row left as it is reads from its far end.
        WalkCase{"UnmirroredRow",
                 R"(LayoutMirroring.enabled: true
                    MwButton { x: 20; y: 20; label: "One" }
                    MwButton { x: 200; y: 20; label: "Two" })",
                 "order: "}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// ---- The focus back where it was ----

struct ReturnCase {
  const char* name;
  const char* body;    // children of a 400x300 root Item
  const char* opener;  // objectName of the control that opens or folds
  focuscheck::Close close;
  const char* expected;
};

class FocusReturn : public ::testing::TestWithParam<ReturnCase> {
 protected:
  void TearDown() override { FocusHighlight::instance()->reset(); }
};

TEST_P(FocusReturn, ComesBackToTheControlThatOpened) {
  const ReturnCase& c = GetParam();
  QuickHarness h({400, 300});
  ASSERT_TRUE(loadSettled(h, c.body));
  QQuickItem* opener = h.find(c.opener);
  ASSERT_NE(opener, nullptr);
  expectFaults(focuscheck::checkReturn(h.window(), opener, c.close), c.expected);
}

// A second button that stands in for the first while it is folded.
#define MW_FOLD(onFold, onUnfold)                                                              \
  "property bool folded: false\n"                                                              \
  "MwButton { id: fold; objectName: \"fold\"; label: \"Collapse\"; visible: !folded\n"         \
  "  onTapped: { folded = true; " onFold                                                       \
  " } }\n"                                                                                     \
  "MwButton { id: unfold; objectName: \"unfold\"; y: 60; label: \"Expand\"; visible: folded\n" \
  "  onTapped: { folded = false; " onUnfold " } }\n"

// A screen that Share swaps for another, whose Back brings the first one
// back afresh; each screen as it comes takes the focus on, or none does.
#define MW_SWAP(handsBack)                                                                  \
  "Component { id: first; FocusScope { MwButton { objectName: \"open\"; label: \"Share\"\n" \
  "  focus: true; onTapped: screens.sourceComponent = second } } }\n"                       \
  "Component { id: second; FocusScope { MwButton { objectName: \"backButton\"\n"            \
  "  label: \"Back\"; focus: true; onTapped: screens.sourceComponent = first } } }\n"       \
  "Loader { id: screens; width: 400; height: 300; sourceComponent: first\n"                 \
  "  onLoaded: if (" handsBack ") item.forceActiveFocus() }\n"

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusReturn,
    ::testing::Values(
        ReturnCase{"AMenu",
                   R"(MwButton { id: more; objectName: "more"; label: "More"
                        onTapped: menu.open()
                        MwMenu { id: menu; MwMenuItem { text: "Rename" } } })",
                   "more", focuscheck::Close::Escape, ""},
        // A layer that hides itself leaves the focus to the window.
        ReturnCase{"ALayerThatForgets",
                   R"(MwButton { objectName: "open"; label: "Open"; onTapped: panel.visible = true }
                      FocusLayer { id: panel; y: 60; width: 400; height: 240; visible: false
                        focus: visible
                        Keys.onEscapePressed: visible = false
                        MwButton { label: "Close"; focus: true } })",
                   "open", focuscheck::Close::Escape, "return: "},
        ReturnCase{"AFoldThatHandsOn",
                   MW_FOLD("unfold.forceActiveFocus()", "fold.forceActiveFocus()"), "fold",
                   focuscheck::Close::Again, ""},
        ReturnCase{"AFoldThatDropsTheFocus", MW_FOLD("", ""), "fold", focuscheck::Close::Again,
                   "return: "},
        ReturnCase{"AScreenThatHandsBack", MW_SWAP("true"), "open", focuscheck::Close::Back, ""},
        ReturnCase{"AScreenThatForgets", MW_SWAP("false"), "open", focuscheck::Close::Back,
                   "return: "}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

}  // namespace
