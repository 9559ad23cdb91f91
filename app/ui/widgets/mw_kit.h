#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "ui/mw_palette.h"
#include "ui/widgets/button_style.h"
#include "ui/widgets/control_style.h"
#include "ui/widgets/kit_looks.h"

class QQmlEngine;
class QJSEngine;
class QQuickItem;

// The kit's decisions as QML sees them. Functions whose answer depends on the
// palette take it as their first argument (pass MwTheme.pal), so bindings
// follow a theme change.
class MwKit : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static MwKit* create(QQmlEngine*, QJSEngine*);

  Q_INVOKABLE QStringList iconNames() const;
  // The words of styled text, its markup and entities resolved.
  Q_INVOKABLE QString plainText(const QString& styled) const;

  Q_INVOKABLE QColor stateColor(const MwPalette& pal, const QColor& base, int states) const;
  // The colour at a rectangle's edge: its border where one is set, else its
  // fill (the colours are passed so a binding follows them).
  Q_INVOKABLE QColor boxEdge(QQuickItem* box, const QColor& fill, const QColor& border,
                             double borderWidth) const;
  // Sets every child item of `box` to `width`: a column's rows follow its
  // width (Qt 6.4's compiler cannot index an item's children in QML).
  Q_INVOKABLE void fitWidth(QQuickItem* box, double width) const;
  // Gives the focus to the child item of `box` called `name`.
  Q_INVOKABLE void focusChild(QQuickItem* box, const QString& name) const;
  // Gives the focus to the first shown, enabled item named `name` at any
  // depth inside `box`; false when there is none.
  Q_INVOKABLE bool focusNamed(QQuickItem* box, const QString& name) const;
  // Gives the focus to the first control inside `box` that Tab reaches
  // (Tab from a focused item that takes none starts at the window's start);
  // false when there is none.
  Q_INVOKABLE bool focusFirstStop(QQuickItem* box) const;
  // The name of the control that `scope` gives the focus to when it gets
  // it (the focused control it keeps), empty when it keeps none.
  Q_INVOKABLE QString keptFocusName(QQuickItem* scope) const;
  // Makes the control named `name` inside `box`, else its first Tab stop,
  // the one its layer gives the focus to once the layers above it close,
  // without taking the keyboard from them; false when `box` has neither.
  Q_INVOKABLE bool keepFocusFor(QQuickItem* box, const QString& name) const;
  // A scroll area's answer to a key that none of its controls took (a
  // page's body, reached from its header): Page Up, Page Down (and Space), Home, End,
  // and Up and Down by a line; false for another key.
  Q_INVOKABLE bool scrollByKey(QQuickItem* flickable, int key) const;
  // Scrolls what holds `item` until `cover` (drawn over it) hides none of it.
  Q_INVOKABLE void keepClear(QQuickItem* item, QQuickItem* cover) const;
  // Hides every item inside `box` from assistive technology.
  Q_INVOKABLE void hideSemantics(QQuickItem* box) const;
  // The ring of a box filled with `fill`.
  Q_INVOKABLE FocusRingLook focusRing(const MwPalette& pal, int states, const QColor& fill) const;
  // A focused field's outline.
  Q_INVOKABLE QColor focusColor(const MwPalette& pal) const;
  Q_INVOKABLE bool isHovered(int states) const;
  Q_INVOKABLE bool isPressed(int states) const;

  Q_INVOKABLE QColor buttonFill(const MwPalette& pal, ButtonKind::Value kind, int states) const;
  Q_INVOKABLE QColor buttonForeground(const MwPalette& pal, ButtonKind::Value kind) const;
  // Transparent when the kind has no border.
  Q_INVOKABLE QColor buttonBorder(const MwPalette& pal, ButtonKind::Value kind) const;
  Q_INVOKABLE double buttonRadius(double height) const;
  Q_INVOKABLE double buttonSidePadding(double height) const;
  Q_INVOKABLE double buttonIconSize(double fontSize) const;
  Q_INVOKABLE double buttonOpacity(bool enabled, bool loading) const;
  Q_INVOKABLE QString badgeText(int count) const;
  Q_INVOKABLE double badgeTop(double boxSize, double iconSize) const;
  Q_INVOKABLE double badgeEnd(double boxSize, double iconSize) const;

  // Colours that records carry as text.
  Q_INVOKABLE QColor hexColor(const QString& text) const;

  // {padH, padV, fontSize, dot, gap}
  Q_INVOKABLE ChipLook chipMetrics(ChipSize::Value size) const;
  // {trackWidth, trackHeight, padding, knob}
  Q_INVOKABLE ToggleLook toggleMetrics(bool large) const;
  Q_INVOKABLE QColor toggleTrack(const MwPalette& pal, bool on, int states) const;
  Q_INVOKABLE QColor toggleKnob(const MwPalette& pal, bool on) const;
  Q_INVOKABLE double toggleKnobX(bool on, bool large, bool rtl) const;
  Q_INVOKABLE double checkRadius(double size) const;
  Q_INVOKABLE QColor checkBorder(const MwPalette& pal, int states) const;
  // {trackFill, trackBorder, trackPadding, trackRadius, segmentRadius,
  //  selectedFill, selectedText, selectedWeight}
  Q_INVOKABLE SegmentedLook segmentedStyle(const MwPalette& pal, SegmentStyle::Value style) const;
  Q_INVOKABLE QColor segmentFill(const MwPalette& pal, SegmentStyle::Value style, bool selected,
                                 int states) const;

 private:
  using QObject::QObject;
};
