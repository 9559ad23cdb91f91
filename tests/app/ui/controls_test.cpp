/*
 * Drives the kit's controls as a user would: a test loads a QML snippet into a QuickHarness, sends
 * mouse and key events to its window, then reads properties back from the items it finds by
 * objectName. Two tests at the top call plain colour and geometry functions instead. Effects that
 * arrive later, such as hover, popups and layout, are polled with waitFor before anything is
 * asserted about them. The application language and the clipboard are shared by the whole process,
 * while each harness belongs to one test or one table case.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "l10n/app_language.h"
#include "quick_harness.h"
#include "ui/interaction_states.h"
#include "ui/mw_theme.h"
#include "ui/widgets/control_style.h"
#include "ui/widgets/hex_color.h"
#include "wait_for.h"

TEST(HexColor, ThreeOrSixDigitsElseTheFallback) {
  // None of the texts below spells this colour, so getting it back can only mean that the text was
  // refused.
  const QRgb fallback = 0xFF2A1A3A;
  // Outer spaces are trimmed and one '#' is dropped wherever it stands, but a second one fails.
  // Three digits are doubled, so "abc" becomes AABBCC. "+12345", "0x1234" and "-1a2b3" are six
  // characters long and a number parser could accept them, so each character has to be checked as
  // a hex digit.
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
  // The end position is the track less the padding and the knob: 44 - 3 - 20 = 21.
  EXPECT_EQ(mw::ui::toggleKnobX(true, false, false), 21);
  EXPECT_EQ(mw::ui::toggleKnobX(true, false, true), 3);  // on is left in Arabic
  EXPECT_EQ(mw::ui::toggleKnobX(false, false, true), 21);
  // The second flag selects the larger track, 56 wide with padding 4 and knob 24, so the knob ends
  // at 28.
  EXPECT_EQ(mw::ui::toggleKnobX(true, true, false), 56 - 4 - 24);
  EXPECT_EQ(mw::ui::checkRadius(20), 5);
  // A quarter of 18 is 4.5, and the expected radius drops the fraction.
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
  // The signal is declared in QML, so there is no C++ member pointer to connect to and the spy
  // needs the string form.
  QSignalSpy offSpy(off, SIGNAL(toggledTo(bool)));
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(off));
  EXPECT_EQ(offSpy.count(), 0);

  // The first Tab must pass over the toggle that is not interactive and land on the live one.
  QTest::keyClick(h.window(), Qt::Key_Tab);
  EXPECT_FALSE(off->hasActiveFocus());
  ASSERT_TRUE(h.find("live")->hasActiveFocus());
  // The live toggle takes its value from the root's `on`, and its handler writes the new value
  // there. Space turns it on and Return turns it off again, which works only if the second press
  // starts from the updated value.
  QTest::keyClick(h.window(), Qt::Key_Space);
  EXPECT_TRUE(h.root()->property("on").toBool());
  QTest::keyClick(h.window(), Qt::Key_Return);
  EXPECT_FALSE(h.root()->property("on").toBool());
}

// The segments come as a list model with `value` and `label` roles (what a
// view-model gives).
TEST(Controls, TappingTheSelectedSegmentPicksItAgain) {
  // Each entry is QML source, pasted in place of %1 below, so it must be a valid expression for
  // `segments`.
  const char* inputs[] = {
      R"(ListModel {
           ListElement { value: "dark"; label: "Dark" }
           ListElement { value: "light"; label: "Light" }
         })"};
  for (const char* segments : inputs) {
    QuickHarness h;
    ASSERT_TRUE(h.load(QStringLiteral(R"(
      import QtQuick
      import Marrowin.Ui
      MwSegmented {
        property var picks: []
        width: 300
        expand: true
        segments: %1
        selected: "dark"
        onPicked: v => picks = picks.concat([v])
      })")
                           .arg(QLatin1String(segments))
                           .toUtf8()))
        << segments;
    QQuickItem* first = h.find("segment_0");
    ASSERT_NE(first, nullptr) << segments;
    EXPECT_TRUE(first->property("selected").toBool()) << segments;
    EXPECT_EQ(first->property("semanticsLabel").toString(), "Dark") << segments;
    // Expanded, the segments share the track.
    EXPECT_NEAR(first->width(), h.find("segment_1")->width(), 0.5) << segments;
    // Two equal shares of 300 are near 150 each, so a width over 100 shows the segments were
    // stretched and not merely equal at their natural size.
    EXPECT_GT(first->width(), 100) << segments;
    // "dark" is already selected and the handler only records picks, so `selected` never changes
    // here. The first click must still report "dark", giving two entries and not one.
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(first));
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(h.find("segment_1")));
    EXPECT_EQ(h.root()->property("picks").toStringList(), (QStringList{"dark", "light"}))
        << segments;
  }
}

TEST(Controls, FieldsCapPastedTextAndTechnicalOnesStayLeftToRight) {
  // Set before the snippet loads, so that the left alignment checked below is tested against a
  // right-to-left language.
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  QuickHarness h;
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      width: 400
      MwTextField { objectName: "field"; width: 400; maximumLength: 256; technical: true }
      MwSearchField { objectName: "search" }
    })"));
  // Longer than both limits: the 256 given to the text field in the snippet and the search field's
  // own 120.
  QGuiApplication::clipboard()->setText(QString(500, 'x'));
  for (const char* name : {"field", "search"}) {
    // Both fields name their inner editor "input", so the search has to start from the field and
    // not from the root.
    auto* input = h.find(name)->findChild<QQuickItem*>("input");
    ASSERT_NE(input, nullptr);
    QMetaObject::invokeMethod(input, "paste");
    EXPECT_EQ(input->property("text").toString().size(), QString(name) == "field" ? 256 : 120);
  }
  auto* technical = h.find("field")->findChild<QQuickItem*>("input");
  // The effective alignment includes layout mirroring; the plain horizontalAlignment property
  // would not show whether Arabic had flipped it.
  EXPECT_EQ(technical->property("effectiveHorizontalAlignment").toInt(), Qt::AlignLeft);
  EXPECT_TRUE(technical->property("inputMethodHints").toInt() & Qt::ImhNoPredictiveText);
  // The language instance outlives this test, so it is put back for those that follow.
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
}

namespace {

// A switch and a checkable row read as checkable controls whether on or off;
// the selected interaction state follows checked and toggled; a control that
// excludes semantics hides its content's nodes (the icon button's badge).
TEST(Controls, AccessibilityReportsWhatTheControlIsAndItsValue) {
  QuickHarness h({600, 400});
  // The report is built in QML because Accessible is an attached property, easily read there. A
  // row's accessible state is read from its inner "rowPressable" child, which findPressable looks
  // up among the row's direct children.
  QQuickItem* root = h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      property var report: [off, on, rowOff, rowOn, rowChoice, plain].map(p => ({
          role: p.Accessible.role, checkable: p.Accessible.checkable,
          checked: p.Accessible.checked,
          selectedState: (p.interactionStates & 16) !== 0 }))
      property bool badgeIgnored: badgeText.Accessible.ignored
      MwToggle { id: off; value: false; onToggledTo: v => {} }
      MwToggle { id: on; value: true; onToggledTo: v => {} }
      MwRow { objectName: "rowOff"; rowRole: RowRole.Checkable; value: false; interactive: true }
      MwRow { objectName: "rowOn"; rowRole: RowRole.Toggle; value: true; interactive: true }
      MwRow {
          objectName: "rowChoice"; rowRole: RowRole.Selectable; value: true
          inMutuallyExclusiveGroup: true; interactive: true
      }
      MwPressable { id: plain; width: 10; height: 10 }
      property Item rowOff: findPressable("rowOff")
      property Item rowOn: findPressable("rowOn")
      property Item rowChoice: findPressable("rowChoice")
      function findPressable(name) {
          for (let i = 0; i < children.length; ++i)
              if (children[i].objectName === name)
                  for (let j = 0; j < children[i].children.length; ++j)
                      if (children[i].children[j].objectName === "rowPressable")
                          return children[i].children[j]
          return null
      }
      MwPressable {
          width: 40; height: 40; excludeSemantics: true
          Text { id: badgeText; text: "3" }
      }
    })");
  ASSERT_NE(root, nullptr);
  const QVariantList report = root->property("report").toList();
  // The loop below indexes six entries, so a shorter report has to stop the test here.
  ASSERT_EQ(report.size(), 6);
  // Entries are matched by position and must keep the order of the `report` array. A row's role
  // depends on its kind: checkable and toggle rows report a check box, while a selectable row in
  // an exclusive group reports a radio button.
  struct Want {
    const char* what;
    int role;
    bool checkable, checked, selectedState;
  } wants[] = {
      {"switch off", QAccessible::CheckBox, true, false, false},
      {"switch on", QAccessible::CheckBox, true, true, true},
      {"checkable row off", QAccessible::CheckBox, true, false, false},
      {"toggle row on", QAccessible::CheckBox, true, true, true},
      {"chosen row of a group", QAccessible::RadioButton, true, true, true},
      {"plain pressable", QAccessible::Pane, false, false, false},
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(wants[i].what);
    const QVariantMap r = report[i].toMap();
    EXPECT_EQ(r["role"].toInt(), wants[i].role);
    EXPECT_EQ(r["checkable"].toBool(), wants[i].checkable);
    EXPECT_EQ(r["checked"].toBool(), wants[i].checked);
    EXPECT_EQ(r["selectedState"].toBool(), wants[i].selectedState);
  }
  EXPECT_TRUE(root->property("badgeIgnored").toBool());
}

}  // namespace

TEST(Controls, ATooltipIsMadeOnlyWhenThePointerRestsOnAControlWithOne) {
  QuickHarness h({300, 200});
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      MwPressable { objectName: "tipped"; x: 20; y: 100; width: 60; height: 40; tooltip: "Copy" }
      MwPressable { objectName: "plain"; x: 200; y: 100; width: 60; height: 40 }
    })"));
  QQuickItem* tipped = h.find("tipped");
  QQuickItem* plain = h.find("plain");
  // Loading alone creates no popup, even for the control that has a tooltip text.
  EXPECT_EQ(tipped->property("tooltipPopup").value<QObject*>(), nullptr);

  // Waiting for `hovered` makes sure the move has reached the control before its missing popup is
  // checked.
  QTest::mouseMove(h.window(), h.centreOf(plain));
  ASSERT_TRUE(mwtest::waitFor([&] { return plain->property("hovered").toBool(); }));
  EXPECT_EQ(plain->property("tooltipPopup").value<QObject*>(), nullptr);

  QTest::mouseMove(h.window(), h.centreOf(tipped));
  ASSERT_TRUE(mwtest::waitFor(
      [&] { return tipped->property("tooltipPopup").value<QObject*>() != nullptr; }));
  QObject* tip = tipped->property("tooltipPopup").value<QObject*>();
  EXPECT_EQ(tip->property("text").toString(), QStringLiteral("Copy"));
  // The popup object can exist before it is shown, so its visibility is waited for separately.
  ASSERT_TRUE(mwtest::waitFor([&] { return tip->property("visible").toBool(); }));

  QTest::mouseMove(h.window(), h.centreOf(plain));
  ASSERT_TRUE(mwtest::waitFor([&] { return !tip->property("visible").toBool(); }));
  // Shown again, the same popup comes back.
  QTest::mouseMove(h.window(), h.centreOf(tipped));
  ASSERT_TRUE(mwtest::waitFor([&] { return tip->property("visible").toBool(); }));
  // Comparing the pointers proves that leaving the control hid the popup without replacing it.
  EXPECT_EQ(tipped->property("tooltipPopup").value<QObject*>(), tip);
}

// A tooltip opens below its control, so one just under the window's title
// bar stays off the bar's buttons; at the bottom edge it opens above
// instead, and it never leaves the window.
TEST(Controls, ATooltipOpensBelowItsControlAndStaysInTheWindow) {
  QuickHarness h({300, 200});
  // Both controls span x 256 to 300, flush with the right edge, so a tooltip wider than 44 and
  // centred on one would leave the window unless moved left. The lower control ends at y 200,
  // which leaves no room beneath it.
  ASSERT_NE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Item {
      Rectangle { width: parent.width; height: 36 }  // the title bar
      MwPressable { objectName: "top"; x: 256; y: 40; width: 44; height: 44; tooltip: "More" }
      MwPressable { objectName: "bottom"; x: 256; y: 156; width: 44; height: 44; tooltip: "Settings" }
    })"),
            nullptr);
  for (const char* name : {"top", "bottom"}) {
    SCOPED_TRACE(name);
    QQuickItem* control = h.find(name);
    QTest::mouseMove(h.window(), h.centreOf(control));
    // `opened` turns true only after the enter transition has finished, so the geometry read next
    // is final; `visible` is true earlier.
    ASSERT_TRUE(mwtest::waitFor([&] {
      auto* tip = control->property("tooltipPopup").value<QObject*>();
      return tip != nullptr && tip->property("opened").toBool();
    }));
    auto* tip = control->property("tooltipPopup").value<QObject*>();
    // A Popup is not an Item and cannot be mapped to the scene itself, so its background item
    // stands for its box.
    auto* box = tip->property("background").value<QQuickItem*>();
    ASSERT_NE(box, nullptr);
    const QRectF at = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    const QRectF of = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    // The upper tooltip must start at or below y 84, the lower one must end at or above y 156.
    if (qstrcmp(name, "top") == 0) {
      EXPECT_GE(at.top(), of.bottom());
    } else {
      EXPECT_LE(at.bottom(), of.top());
    }
    EXPECT_GE(at.left(), 0);
    EXPECT_LE(at.right(), 300);
    EXPECT_GE(at.top(), 0);
    EXPECT_LE(at.bottom(), 200);
  }
}

// The arrow keys move the focus between a segmented control's segments
// (left and right as they stand on screen, so mirrored in Arabic) and
// between a list's radio rows, round at the ends, without choosing; Tab
// still stops at each.
TEST(Controls, ArrowsMoveThroughAGroupAsItStandsOnScreen) {
  struct Case {
    const char* what;
    bool rtl;
    // Each step is a key and the objectName expected to hold the focus after it.
    std::vector<std::pair<int, const char*>> steps;
  };
  // From segment_0, Right passes 1 and 2 and wraps to 0, then Left wraps back to 2 and Down moves
  // forward to 0. The two radio rows wrap among themselves, and Down on the lone button stays put.
  // Mirrored, Left goes forward to 1, while Right returns to 0 and then wraps to 2.
  const Case cases[] = {
      {"left to right",
       false,
       {{Qt::Key_Right, "segment_1"},
        {Qt::Key_Right, "segment_2"},
        {Qt::Key_Right, "segment_0"},
        {Qt::Key_Left, "segment_2"},
        {Qt::Key_Down, "segment_0"},
        {Qt::Key_Tab, "segment_1"},
        {Qt::Key_Tab, "segment_2"},
        {Qt::Key_Tab, "radio_a"},
        {Qt::Key_Down, "radio_b"},
        {Qt::Key_Down, "radio_a"},
        {Qt::Key_Up, "radio_b"},
        {Qt::Key_Tab, "after"},
        {Qt::Key_Down, "after"}}},
      {"right to left",
       true,
       {{Qt::Key_Left, "segment_1"}, {Qt::Key_Right, "segment_0"}, {Qt::Key_Right, "segment_2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuickHarness h({600, 400});
    // The direction is spliced in as a QML literal, and childrenInherit carries it down to the
    // segments and rows.
    ASSERT_TRUE(h.load(QByteArray(R"(
      import QtQuick
      import Marrowin.Ui
      Column {
        LayoutMirroring.enabled: )") +
                       (c.rtl ? "true" : "false") + R"(
        LayoutMirroring.childrenInherit: true
        property int picks: 0
        width: 600
        MwSegmented {
          segments: ListModel {
            ListElement { value: 1; label: "One" }
            ListElement { value: 2; label: "Two" }
            ListElement { value: 3; label: "Three" }
          }
          selected: 1
          onPicked: parent.picks++
        }
        Column {
          width: 300
          MwRow { objectName: "a"; width: 300; interactive: true; inMutuallyExclusiveGroup: true
                  rowRole: RowRole.Selectable; semanticsLabel: "A" }
          MwRow { objectName: "b"; width: 300; interactive: true; inMutuallyExclusiveGroup: true
                  rowRole: RowRole.Selectable; semanticsLabel: "B" }
        }
        MwButton { objectName: "after"; label: "After" }
      })"));
    // Positions on screen are settled before any arrow key is sent.
    ASSERT_TRUE(mwtest::waitFor([&] { return h.laidOut(); }));
    // Gives an empty name when nothing has the focus, so a lost focus fails the comparison instead
    // of dereferencing null.
    const auto focusedName = [&]() -> QString {
      QQuickItem* item = h.window()->activeFocusItem();
      if (item == nullptr) return {};
      // A row's pressable is named by its row.
      if (item->objectName() == QLatin1String("rowPressable"))
        return QStringLiteral("radio_") + item->parentItem()->objectName();
      return item->objectName();
    };
    QTest::keyClick(h.window(), Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "segment_0");
    // Each step starts from the focus the previous one left, so the order of the steps matters.
    for (const auto& [key, expected] : c.steps) {
      QTest::keyClick(h.window(), static_cast<Qt::Key>(key));
      EXPECT_EQ(focusedName(), expected) << "after key " << key;
    }
    // Moving the focus, by arrow or Tab, must not have picked a segment.
    EXPECT_EQ(h.root()->property("picks").toInt(), 0);
    // The item focused last, the button or segment_2 when mirrored, must also carry the focused
    // bit in its interaction states.
    QQuickItem* focused = h.window()->activeFocusItem();
    EXPECT_TRUE(focused->property("interactionStates").toInt() & MwStates::focused);
  }
}
