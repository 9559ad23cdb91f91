// The keyboard check finds focus that starts or ends up behind an open
// layer, a layer Escape does not close and a form Enter does not send, and
// passes a layer that keeps the keyboard.
#include <gtest/gtest.h>

#include <QQuickWindow>

#include "check_fixture.h"
#include "focus_check.h"
#include "layout_check.h"
#include "quick_harness.h"

namespace {

struct FocusCase {
  const char* name;
  const char* body;      // children of a 400x300 root Item
  bool enter;            // checkEnter() on a form, else check()
  const char* expected;  // the start of every fault, or "" for none
};

class FocusCheck : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusCheck, KeepsTheKeyboardInTheTopLayer) {
  const FocusCase& c = GetParam();
  QuickHarness h({400, 300});
  ASSERT_TRUE(checkfixture::loadSettled(
      h, QByteArray("MwButton { id: bell; objectName: \"bell\"; label: \"Notifications\" }\n") +
             c.body));
  ASSERT_NE(focuscheck::topLayer(h.window()), nullptr);
  if (c.enter) ASSERT_TRUE(focuscheck::isForm(h.window()));
  const QList<focuscheck::Fault> faults =
      c.enter ? focuscheck::checkEnter(h.window()) : focuscheck::check(h.window());
  const QString report = focuscheck::describe(faults);
  if (*c.expected == 0) {
    EXPECT_TRUE(faults.isEmpty()) << report.toStdString();
    return;
  }
  ASSERT_FALSE(faults.isEmpty());
  for (const focuscheck::Fault& f : faults)
    EXPECT_TRUE(f.line.startsWith(QLatin1String(c.expected))) << report.toStdString();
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

}  // namespace
