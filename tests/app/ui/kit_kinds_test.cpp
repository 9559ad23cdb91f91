/*
 * Checks that the kinds, tones, sizes and styles of the widget kit keep their names, have distinct
 * looks and arrive intact from QML. The enum helpers read Qt's meta-object data, so a new
 * enumerator is drawn into the mapping checks without being listed. Looks are turned into strings
 * and gathered in sets, where two equal looks collapse into one entry and the count falls short.
 * The scene test compares painted colours with those the C++ style functions give for the same
 * enumerator, and the last test covers wrong kinds in QML.
 */
#include <gtest/gtest.h>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QSet>
#include <QSignalSpy>

#include "quick_harness.h"
#include "ui/mw_palette.h"
#include "ui/mw_theme.h"
#include "ui/mw_tone.h"
#include "ui/widgets/button_style.h"
#include "ui/widgets/control_style.h"
#include "ui/widgets/kit_looks.h"

namespace {

// Works for enums registered with Qt's meta-object system. Keys come in declaration order, so the
// name checks also fail when enumerators are reordered.
template <typename Enum>
QStringList enumKeys() {
  const QMetaEnum e = QMetaEnum::fromType<Enum>();
  QStringList keys;
  for (int i = 0; i < e.keyCount(); ++i) keys << QString::fromLatin1(e.key(i));
  return keys;
}

// Every enumerator, for the mapping checks below.
template <typename Enum>
QList<Enum> enumValues() {
  const QMetaEnum e = QMetaEnum::fromType<Enum>();
  QList<Enum> values;
  for (int i = 0; i < e.keyCount(); ++i) values << static_cast<Enum>(e.value(i));
  return values;
}

// An invalid colour would otherwise be named "#ff000000", the same as opaque black, and two
// different looks could be taken for one. Alpha is included because tints may differ in nothing
// else.
QString key(const QColor& c) {
  return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("none");
}

}  // namespace

// The screens write these names; renaming one breaks them.
TEST(KitKinds, QmlNamesAreTheAgreedOnes) {
  EXPECT_EQ(enumKeys<ButtonKind::Value>(),
            (QStringList{"Primary", "Gaming", "Outline", "OutlineViolet", "OutlineCyan", "Danger",
                         "Ghost"}));
  EXPECT_EQ(enumKeys<Tone::Value>(),
            (QStringList{"Green", "Amber", "Red", "Cyan", "Violet", "Neutral", "Text", "Soft",
                         "Muted", "Faint", "VioletMuted", "VioletStrong"}));
  EXPECT_EQ(enumKeys<ChipSize::Value>(), (QStringList{"Md", "Sm", "Xs"}));
  EXPECT_EQ(enumKeys<SegmentStyle::Value>(), (QStringList{"Neutral", "NeutralStrong", "Accent"}));
}

// Each enumerator has a look of its own: none falls through to another's.
TEST(KitKinds, EveryEnumeratorMapsToItsOwnLook) {
  // Both palettes are checked, since two kinds may differ in one and coincide in the other.
  for (const MwPalette* pal : {&MwPalette::dark(), &MwPalette::light()}) {
    SCOPED_TRACE(pal->isDark ? "dark" : "light");
    QSet<QString> buttons;
    for (MwButtonKind kind : enumValues<MwButtonKind>()) {
      const auto c = mw::ui::buttonColors(kind, *pal);
      // The three parts form one key, so two kinds may share a background as long as their text or
      // border differs. With seven kinds the set must end up with seven entries.
      buttons.insert(key(c.background) + key(c.foreground) + key(c.border));
    }
    EXPECT_EQ(buttons.size(), enumKeys<MwButtonKind>().size());

    // A tone's look is all of its colours: the text tones share the plain
    // tints and differ in their text, the state tones differ everywhere.
    QSet<QString> tones, stateFills;
    for (MwTone tone : enumValues<MwTone>()) {
      tones.insert(key(MwToneColors::fill(tone, *pal)) + key(MwToneColors::text(tone, *pal)) +
                   key(MwToneColors::tint(tone, *pal)) + key(MwToneColors::tagTint(tone, *pal)) +
                   key(MwToneColors::tagText(tone, *pal)) +
                   key(MwToneColors::badgeTint(tone, *pal)) +
                   key(MwToneColors::cellTint(tone, *pal)) + key(MwToneColors::border(tone, *pal)));
    }
    EXPECT_EQ(tones.size(), enumKeys<MwTone>().size());
    // Stricter than the check above: text and border are left out of the key, so these five must
    // already differ in their fill and tints.
    for (MwTone tone : {MwTone::Green, MwTone::Amber, MwTone::Red, MwTone::Cyan, MwTone::Violet})
      stateFills.insert(key(MwToneColors::fill(tone, *pal)) + key(MwToneColors::tint(tone, *pal)) +
                        key(MwToneColors::tagTint(tone, *pal)));
    EXPECT_EQ(stateFills.size(), 5);
    // Table cells tint only a state of the path; the rest share the inset.
    QSet<QString> cellTints;
    for (MwTone tone : {MwTone::Green, MwTone::Amber, MwTone::Red})
      cellTints.insert(key(MwToneColors::cellTint(tone, *pal)));
    EXPECT_EQ(cellTints.size(), 3);
    // Shows that a tone outside the three has none of their cell tints, so a faint cell cannot be
    // mistaken for a state.
    EXPECT_FALSE(cellTints.contains(key(MwToneColors::cellTint(MwTone::Faint, *pal))));

    QSet<QString> segments;
    for (MwSegmentedStyle style : enumValues<MwSegmentedStyle>()) {
      const auto s = mw::ui::segmentedStyle(style, *pal);
      // The track's radius is part of the look, so two styles with the same colours still count as
      // different if their corners differ.
      segments.insert(key(s.trackFill) + key(s.trackBorder) + key(s.selectedFill) +
                      QString::number(s.trackRadius));
    }
    EXPECT_EQ(segments.size(), enumKeys<MwSegmentedStyle>().size());
  }
  // Outside the palette loop because chip metrics take no palette.
  QSet<QString> chips;
  for (MwChipSize size : enumValues<MwChipSize>()) {
    const auto m = mw::ui::chipMetrics(size);
    // The slashes keep the numbers apart: without them paddings 1 and 12 would give the same key
    // as 11 and 2.
    chips.insert(QStringLiteral("%1/%2/%3").arg(m.padH).arg(m.padV).arg(m.fontSize));
  }
  EXPECT_EQ(chips.size(), enumKeys<MwChipSize>().size());
}

// The enums reach the kit's QML through MwKit and MwTheme unchanged.
TEST(KitKinds, QmlControlsPaintTheKindTheyAreGiven) {
  // Set before loading so that the scene paints with the palette the expected colours are taken
  // from.
  MwTheme::instance()->setDark(true);
  const MwPalette& pal = MwPalette::dark();
  QuickHarness h({600, 300});
  ASSERT_TRUE(h.load(R"(
    import QtQuick
    import Marrowin.Ui
    Column {
      MwButton { objectName: "cyan"; label: "Go"; kind: ButtonKind.OutlineCyan }
      MwButton { objectName: "plain"; label: "Go" }
      StatusChip { objectName: "relay"; text: "Relay"; tone: Tone.Amber; size: ChipSize.Xs }
      MwTag { objectName: "violet"; text: "Room"; tone: Tone.Violet }
      MwSegmented {
        objectName: "accent"
        segmentedStyle: SegmentStyle.Accent
        segments: ListModel { ListElement { value: 0; label: "A" } }
      }
    })"));
  // The colours sit on an inner item of the button, not on the button itself. A null result for a
  // missing button or box lets the ASSERT after each call stop the test before the pointer is
  // used.
  auto box = [&](const char* name) {
    auto* button = h.find(QString::fromLatin1(name));
    auto* b = button ? button->findChild<QQuickItem*>("buttonBox") : nullptr;
    return b;
  };
  QQuickItem* cyan = box("cyan");
  ASSERT_NE(cyan, nullptr);
  // A rectangle's border is an object of its own, so its colour takes two property reads.
  EXPECT_EQ(cyan->property("border").value<QObject*>()->property("color").value<QColor>(),
            mw::ui::buttonColors(MwButtonKind::OutlineCyan, pal).border);
  QQuickItem* plain = box("plain");
  ASSERT_NE(plain, nullptr);
  // This button names no kind, which pins Primary as the default.
  EXPECT_EQ(plain->property("color").value<QColor>(),
            mw::ui::buttonColors(MwButtonKind::Primary, pal).background);

  QQuickItem* relay = h.find("relay");
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(relay->property("color").value<QColor>(), MwToneColors::tint(MwTone::Amber, pal));
  // Compares the font size the chip took from its size; the tone is covered by the colour above.
  EXPECT_EQ(relay->property("m").value<ChipLook>().fontSize,
            mw::ui::chipMetrics(MwChipSize::Xs).fontSize);
  QQuickItem* violet = h.find("violet");
  ASSERT_NE(violet, nullptr);
  EXPECT_EQ(violet->property("color").value<QColor>(), MwToneColors::tagTint(MwTone::Violet, pal));
  QQuickItem* accent = h.find("accent");
  ASSERT_NE(accent, nullptr);
  EXPECT_EQ(accent->property("color").value<QColor>(),
            mw::ui::segmentedStyle(MwSegmentedStyle::Accent, pal).trackFill);
}

// A kind given by name, the old way, no longer loads; a misspelt enumerator
// is reported rather than quietly painting the default kind.
TEST(KitKinds, NamesAndMisspeltKindsAreRejected) {
  QuickHarness h;
  {
    // The component is built by hand because the test needs its error state, and a failed load is
    // the expected result.
    QQmlComponent component(&h.engine());
    component.setData(R"(
      import QtQuick
      import Marrowin.Ui
      MwButton { kind: "outline" })",
                      QUrl(QStringLiteral("qrc:/tests/named.qml")));
    // create() hands the object to its caller, so the pointer deletes it should the load succeed
    // after all.
    std::unique_ptr<QObject> object(component.create());
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(component.isError());
  }
  {
    // Connected before the component is created, since the warning is emitted while bindings are
    // first evaluated. The engine's own printing is turned off to keep the expected warning out of
    // the test log.
    QSignalSpy warnings(&h.engine(), &QQmlEngine::warnings);
    h.engine().setOutputWarningsToStandardError(false);
    QQmlComponent component(&h.engine());
    component.setData(R"(
      import QtQuick
      import Marrowin.Ui
      MwButton { kind: ButtonKind.Outlne })",
                      QUrl(QStringLiteral("qrc:/tests/misspelt.qml")));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_GE(warnings.count(), 1);
    // An unknown enumerator reads as undefined in QML, which is a fault at run time and need not
    // stop the load. Either outcome is accepted, but an object that does exist must have kept the
    // default kind.
    if (object) {
      EXPECT_EQ(object->property("kind").toInt(), static_cast<int>(MwButtonKind::Primary));
    }
  }
}
