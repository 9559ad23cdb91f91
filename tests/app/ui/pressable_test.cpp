/*
 * Checks the interaction-state rules twice: first as plain C++ functions that turn a palette and
 * state flags into colours, rings and button metrics, then through real QML buttons. The QML tests
 * load a small scene into a QuickHarness, find buttons by object name, send mouse and key events
 * to its window and read back properties. Hover and press tests compare the painted box with what
 * stateColor returns, so both layers have to agree. The theme, the accessibility factories and the
 * selection click counter and hook are process-wide, so a test sets the state it needs, measures a
 * difference, or undoes its change.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QTest>

#include "quick_harness.h"
#include "ui/haptics.h"
#include "ui/interaction_states.h"
#include "ui/item_accessible.h"
#include "ui/mw_palette.h"
#include "ui/mw_theme.h"
#include "ui/widgets/button_style.h"

namespace {

// The expected fill and dark ring colour in the tests below. fromRgba keeps the alpha byte, which
// the QColor constructor taking a QRgb ignores.
const QColor kCyan = QColor::fromRgba(0xFF22D3EE);

// Two buttons side by side: the first without an action, the second counting
// counting its taps.
const QByteArray kTwoButtons = R"(
  import QtQuick
  import Marrowin.Ui
  Row {
    property int taps: 0
    spacing: 10
    // Room for the focus ring inside the window.
    padding: 10
    MwButton { objectName: "off"; label: "Off"; interactive: false }
    MwButton {
      objectName: "on"; label: "On"
      onTapped: parent.taps++
    }
  })";

// Finds the painted box inside a button by its object name. A button without one gives an invalid
// colour, which equals no real colour, so the caller's comparison fails instead of crashing. The
// button itself must not be null.
QColor boxColour(QQuickItem* button) {
  auto* box = button->findChild<QQuickItem*>("buttonBox");
  return box ? box->property("color").value<QColor>() : QColor();
}

}  // namespace

// Focus and selection leave the fill alone, and pressed with hovered gives the same colour as
// pressed alone, so the overlays do not add up. The light palette darkens where the dark one
// lightens: at 12% black, 0x22 becomes 34 * 0.88 = 29.92, rounded to 0x1E, and at 6% it becomes
// 31.96, rounded to 0x20.
TEST(StateColor, OverlaysByStateWithPressedWinning) {
  const MwPalette& dark = MwPalette::dark();
  const MwPalette& light = MwPalette::light();
  struct Case {
    const MwPalette& pal;
    int states;
    QColor expected;
  };
  // 0x22D3EE under 12% white: 0x22 + (0xFF - 0x22) * 0.12 = 0x3D, and so on.
  const Case cases[] = {
      {dark, 0, kCyan},
      {dark, MwStates::focused | MwStates::selected, kCyan},
      {dark, MwStates::hovered, QColor(0x2F, 0xD6, 0xEF)},
      {dark, MwStates::pressed, QColor(0x3D, 0xD8, 0xF0)},
      {dark, MwStates::pressed | MwStates::hovered, QColor(0x3D, 0xD8, 0xF0)},
      {light, MwStates::hovered, QColor(0x20, 0xC6, 0xE0)},
      {light, MwStates::pressed, QColor(0x1E, 0xBA, 0xD1)},
  };
  for (const Case& c : cases) {
    // Compared as #AARRGGBB text, which rounds each channel to 8 bits. QColor's own equality looks
    // at 16-bit channels, where a blend computed in fractions could differ from the byte values in
    // the table.
    EXPECT_EQ(mw::ui::stateColor(c.pal, kCyan, c.states).name(QColor::HexArgb),
              c.expected.name(QColor::HexArgb))
        << "states " << c.states << (c.pal.isDark ? " dark" : " light");
  }
}

TEST(StateColor, FocusRingOnlyWhenFocused) {
  const MwPalette dark = MwPalette::dark();
  EXPECT_FALSE(mw::ui::focusRing(dark, MwStates::hovered | MwStates::pressed).visible);
  const auto ring = mw::ui::focusRing(dark, MwStates::focused);
  EXPECT_TRUE(ring.visible);
  EXPECT_EQ(ring.spread, 2);
  // rgb() reports the colour as opaque, so this compares only the hue; the ring's own transparency
  // is checked on the next line.
  EXPECT_EQ(ring.color.rgb(), kCyan.rgb());
  EXPECT_NEAR(ring.color.alphaF(), 0.9, 0.01);
  EXPECT_EQ(ring.gap, 0);
}

// The ring reads at 3:1 wherever it is drawn: in the light palette's cyan
// ink, and off the box of a control filled with a colour close to its own.
TEST(StateColor, FocusRingReadsOnItsPaletteAndAroundItsControl) {
  struct Case {
    const char* name;
    MwPalette pal;
    // The control's background, which decides the gap. Cyan at full strength gets a gap of 2 in
    // both palettes, even in the light one where the ring is the darker cyan ink. The same cyan at
    // alpha 0x24, about 14%, gets none.
    QColor fill;
    QRgb colour;
    double gap;
  };
  const Case cases[] = {
      {"dark, no fill", MwPalette::dark(), Qt::transparent, 0xFF22D3EE, 0},
      {"dark, primary button", MwPalette::dark(), kCyan, 0xFF22D3EE, 2},
      {"dark, surface", MwPalette::dark(), MwPalette::dark().surface, 0xFF22D3EE, 0},
      {"light, no fill", MwPalette::light(), Qt::transparent, MwPalette::light().cyanText.rgba(),
       0},
      {"light, primary button", MwPalette::light(), kCyan, MwPalette::light().cyanText.rgba(), 2},
      {"light, faint tint", MwPalette::light(), QColor(0x22, 0xD3, 0xEE, 0x24),
       MwPalette::light().cyanText.rgba(), 0},
  };
  // Each case asks with the focused flag alone, so only the palette and the fill can change the
  // answer.
  for (const Case& c : cases) {
    const auto ring = mw::ui::focusRing(c.pal, MwStates::focused, c.fill);
    EXPECT_EQ(ring.color.rgb(), QColor::fromRgba(c.colour).rgb()) << c.name;
    EXPECT_EQ(ring.gap, c.gap) << c.name;
  }
}

// Pins the defaults on both sides of their steps. The icon size changes between 14 and 15, and 99
// is the last count shown in full. Zero and negative counts give an empty badge text.
TEST(ButtonStyle, DefaultsByHeightAndBadgeText) {
  EXPECT_EQ(mw::ui::buttonRadius(52), 14);
  EXPECT_EQ(mw::ui::buttonSidePadding(52), 18);
  EXPECT_EQ(mw::ui::buttonRadius(44), 12);
  EXPECT_EQ(mw::ui::buttonSidePadding(44), 20);
  EXPECT_EQ(mw::ui::buttonIconSize(15), 20);
  EXPECT_EQ(mw::ui::buttonIconSize(14), 16);
  EXPECT_EQ(mw::ui::badgeText(0), "");
  EXPECT_EQ(mw::ui::badgeText(-3), "");
  EXPECT_EQ(mw::ui::badgeText(99), "99");
  EXPECT_EQ(mw::ui::badgeText(100), "99+");
  // Transparent kinds veil with the text colour rather than the overlay.
  const MwPalette& p = MwPalette::dark();
  EXPECT_EQ(mw::ui::buttonFill(MwButtonKind::Ghost, p, 0).alpha(), 0);
  EXPECT_NEAR(mw::ui::buttonFill(MwButtonKind::Outline, p, MwStates::hovered).alphaF(), 0.05, 0.01);
  // Pressed and hovered together give 0.1, not the 0.15 that adding hover's 0.05 would make; the
  // tolerance is narrow enough to tell them apart.
  EXPECT_NEAR(
      mw::ui::buttonFill(MwButtonKind::Danger, p, MwStates::pressed | MwStates::hovered).alphaF(),
      0.1, 0.01);
}

TEST(Pressable, HoverTintsAndPressWinsOverHover) {
  QuickHarness h;
  // The theme is a singleton that keeps its mode between tests, so the dark palette is chosen
  // before the colours are compared with it.
  MwTheme::instance()->setDark(true);
  ASSERT_TRUE(h.load(kTwoButtons));
  QQuickItem* on = h.find("on");
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(boxColour(on), kCyan);

  QTest::mouseMove(h.window(), h.centreOf(on));
  EXPECT_TRUE(on->property("hovered").toBool());
  EXPECT_EQ(boxColour(on), mw::ui::stateColor(MwPalette::dark(), kCyan, MwStates::hovered));

  // The pointer still rests on the button from the move above, so this press shows which of the
  // two states the box paints.
  QTest::mousePress(h.window(), Qt::LeftButton, {}, h.centreOf(on));
  EXPECT_TRUE(on->property("pressed").toBool());
  EXPECT_EQ(boxColour(on), mw::ui::stateColor(MwPalette::dark(), kCyan, MwStates::pressed));
  // The button is let go before the test ends, so that no held mouse button carries over into
  // later input.
  QTest::mouseRelease(h.window(), Qt::LeftButton, {}, h.centreOf(on));
  EXPECT_FALSE(on->property("pressed").toBool());
}

TEST(Pressable, DisabledShowsNoHoverAndTakesNoFocus) {
  QuickHarness h;
  ASSERT_TRUE(h.load(kTwoButtons));
  QQuickItem* off = h.find("off");
  QQuickItem* on = h.find("on");
  QTest::mouseMove(h.window(), h.centreOf(off));
  EXPECT_FALSE(off->property("hovered").toBool());
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(off));
  EXPECT_EQ(h.root()->property("taps").toInt(), 0);
  EXPECT_TRUE(off->property("interactionStates").toInt() & MwStates::disabled);

  // The disabled button comes first in the row, so focus landing on the second shows that Tab
  // passed over it.
  QTest::keyClick(h.window(), Qt::Key_Tab);
  EXPECT_FALSE(off->hasActiveFocus());
  EXPECT_TRUE(on->hasActiveFocus());

  // A screen reader hears which one cannot be used.
  const QAccessible::State offState = QAccessible::queryAccessibleInterface(off)->state();
  const QAccessible::State onState = QAccessible::queryAccessibleInterface(on)->state();
  // Disabled and focusable have to move together: a button that Tab skips must not be announced as
  // one that can take focus.
  EXPECT_TRUE(offState.disabled);
  EXPECT_FALSE(offState.focusable);
  EXPECT_FALSE(onState.disabled);
  EXPECT_TRUE(onState.focusable);
}

// The shortcut factory answers for accessible items as Qt Quick would, at
// their own class, and leaves the pressables to theirs whatever the order
// the two were put in place.
TEST(Pressable, ItemsGetQtQuicksInterfaceAndPressablesKeepTheirOwn) {
  // Put in place after the pressable's (the earlier tests made pressables),
  // so asked first for the items below.
  mw::ui::installItemAccessible();
  QuickHarness h;
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Row {
      MwButton { objectName: "off"; label: "Off"; interactive: false }
      Text { objectName: "label"; text: "Hi"; Accessible.name: "Hi there" }
      Rectangle { objectName: "plain"; width: 4; height: 4 }
    })"));
  QQuickItem* label = h.find("label");
  const QString labelClass = QString::fromLatin1(label->metaObject()->className());
  // The factory is called directly, with the item's own class name, so the answer is its own and
  // not one chosen among all installed factories.
  QAccessibleInterface* own = mw::ui::itemAccessible(labelClass, label);
  ASSERT_NE(own, nullptr);
  // Registering hands the new interface to Qt's accessibility cache, which then owns it. The id is
  // what deletes it again, and the pointer must not be used after that.
  const QAccessible::Id ownId = QAccessible::registerAccessibleInterface(own);
  EXPECT_EQ(own->object(), label);
  EXPECT_EQ(own->text(QAccessible::Name), "Hi there");
  EXPECT_EQ(own->role(), QAccessible::queryAccessibleInterface(label)->role());
  QAccessible::deleteAccessibleInterface(ownId);
  QQuickItem* plain = h.find("plain");
  // A Rectangle that declares nothing accessible gets null from the factory, so plain drawing
  // items are not announced.
  EXPECT_EQ(mw::ui::itemAccessible(QString::fromLatin1(plain->metaObject()->className()), plain),
            nullptr);
  // The button still reports its disabled state although the item factory was installed after the
  // one for pressables.
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(h.find("off"))->state().disabled);
}

TEST(Pressable, FocusRingOnlyAfterTab) {
  QuickHarness h;
  ASSERT_TRUE(h.load(kTwoButtons));
  QQuickItem* on = h.find("on");
  // Focus given with a mouse reason, followed by a click, must leave the ring hidden: having focus
  // is not enough to show it.
  on->forceActiveFocus(Qt::MouseFocusReason);
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(on));
  EXPECT_FALSE(on->property("focused").toBool());

  // Focus is dropped first so that Tab gives it anew, this time from the keyboard.
  on->setFocus(false);
  QTest::keyClick(h.window(), Qt::Key_Tab);
  ASSERT_TRUE(on->hasActiveFocus());
  EXPECT_TRUE(on->property("focused").toBool());
  EXPECT_TRUE(on->property("interactionStates").toInt() & MwStates::focused);
  // The ring of a primary button is drawn 2 px wide, 2 px off the cyan
  // box, so the page shows between them.
  // The window's one ring, drawn above the page.
  auto* ring = h.window()->contentItem()->findChild<QQuickItem*>("focusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->isVisible());
  // Each side adds a gap of 2 and a ring width of 2, so the height grows by 2 * (2 + 2) = 8: a box
  // 44 high would have a ring 52 high.
  EXPECT_EQ(ring->height(), on->findChild<QQuickItem*>("buttonBox")->height() + 8);

  // A pointer press anywhere hides it again while focus stays.
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, QPoint(400, 280));
  EXPECT_FALSE(on->property("focused").toBool());
  EXPECT_FALSE(ring->isVisible());
}

TEST(Pressable, KeyboardActivatesWithoutTheClickPointerWithIt) {
  QuickHarness h;
  ASSERT_TRUE(h.load(kTwoButtons));
  QQuickItem* on = h.find("on");
  QTest::keyClick(h.window(), Qt::Key_Tab);
  ASSERT_TRUE(on->hasActiveFocus());
  // The counter runs for the whole process and earlier tests may have raised it, so only the
  // difference from here counts.
  const int before = mw::ui::selectionClickCount();
  QTest::keyClick(h.window(), Qt::Key_Return);
  QTest::keyClick(h.window(), Qt::Key_Space);
  EXPECT_EQ(h.root()->property("taps").toInt(), 2);
  EXPECT_EQ(mw::ui::selectionClickCount(), before);

  // Starts at -1, a value the tap count never takes, so a hook that never ran cannot pass for one
  // that saw zero taps.
  int tapsAtClick = -1;
  // The hook records the tap count at the moment of the click. It captures locals by reference, so
  // it has to be cleared before the test returns.
  mw::ui::setSelectionClickHook([&] { tapsAtClick = h.root()->property("taps").toInt(); });
  QTest::mouseClick(h.window(), Qt::LeftButton, {}, h.centreOf(on));
  mw::ui::setSelectionClickHook(nullptr);
  EXPECT_EQ(h.root()->property("taps").toInt(), 3);
  EXPECT_EQ(mw::ui::selectionClickCount(), before + 1);
  EXPECT_EQ(tapsAtClick, 2);  // the click plays before the tap action
}

// A button without an action fades to 0.45 whichever property says so; a
// loading one stays opaque, and one under a disabled ancestor is left to it.
TEST(Pressable, AButtonWithoutAnActionFadesWhicheverPropertySaysSo) {
  QuickHarness h({600, 200});
  ASSERT_NE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Row {
      property bool allowed: false
      MwButton { objectName: "notInteractive"; label: "A"; interactive: false }
      MwButton { objectName: "notEnabled"; label: "B"; enabled: parent.allowed }
      MwButton { objectName: "loading"; label: "C"; loading: true; enabled: false }
      MwButton { objectName: "plain"; label: "D" }
      Item {
        enabled: false
        width: 80; height: 44
        MwButton { objectName: "inDisabled"; label: "E" }
      }
    })"),
            nullptr);
  // Reads the item's own opacity, not the product with its ancestors. Qt Quick multiplies opacity
  // down the tree, so a button fading itself under an ancestor that fades too would end at 0.45 *
  // 0.45, about 0.2.
  const auto opacity = [&](const char* name) { return h.find(name)->opacity(); };
  EXPECT_DOUBLE_EQ(opacity("notInteractive"), 0.45);
  EXPECT_DOUBLE_EQ(opacity("notEnabled"), 0.45);
  EXPECT_DOUBLE_EQ(opacity("loading"), 1);
  EXPECT_DOUBLE_EQ(opacity("plain"), 1);
  EXPECT_DOUBLE_EQ(opacity("inDisabled"), 1);
  // Flips the binding behind the enabled property; the fade has to lift on the live button without
  // a reload.
  h.root()->setProperty("allowed", true);
  EXPECT_DOUBLE_EQ(opacity("notEnabled"), 1);
}

// A button's icon (or spinner) stands at the reading start of its label:
// left of it in English, right of it in a mirrored page.
TEST(Pressable, AButtonsMarkStandsAtTheReadingStart) {
  // Both directions run the same scene in a fresh harness, with only the mirroring flag spliced
  // into the QML text.
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "left to right");
    QuickHarness h({600, 200});
    ASSERT_NE(h.load(QByteArray(R"(
      import QtQuick
      import Marrowin.Ui
      Column {
        width: 600
        LayoutMirroring.enabled: )") +
                     (mirrored ? "true" : "false") + R"(
        LayoutMirroring.childrenInherit: true
        MwButton { objectName: "icon"; label: "Add device"; icon: "plus" }
        MwButton { objectName: "wide"; label: "Share"; icon: "share"; expand: true; width: 600 }
        MwButton { objectName: "spinner"; label: "Sign out"; icon: "logout"; loading: true }
      })"),
              nullptr);
    for (const char* name : {"icon", "wide", "spinner"}) {
      SCOPED_TRACE(name);
      auto* lead = h.find(name)->findChild<QQuickItem*>("buttonLead");
      auto* label = h.find(name)->findChild<QQuickItem*>("buttonLabel");
      ASSERT_NE(lead, nullptr);
      ASSERT_NE(label, nullptr);
      // Both boxes are mapped to scene coordinates, since the x positions of two items compare
      // directly only when they share a parent.
      const QRectF leadBox = lead->mapRectToScene(QRectF(0, 0, lead->width(), lead->height()));
      const QRectF labelBox = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
      // An empty mark could satisfy the position checks without being seen, so it must have a
      // width first.
      ASSERT_GT(leadBox.width(), 0);
      if (mirrored) {
        // In a mirrored page the mark starts where the label ends: a label ending at x = 100 puts
        // it near 108. The left-to-right branch measures the same gap of 8 from the other side.
        EXPECT_GE(leadBox.left(), labelBox.right());
        EXPECT_NEAR(leadBox.left() - labelBox.right(), 8, 0.5);
      } else {
        EXPECT_LE(leadBox.right(), labelBox.left());
        EXPECT_NEAR(labelBox.left() - leadBox.right(), 8, 0.5);
      }
    }
  }
}
