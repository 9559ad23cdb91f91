#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QVariantMap>

#include "ui/mw_palette.h"
#include "ui/widgets/button_style.h"
#include "ui/widgets/control_style.h"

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
  // {visible, spread, color, gap} for a box filled with `fill`
  Q_INVOKABLE QVariantMap focusRing(const MwPalette& pal, int states, const QColor& fill) const;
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
  Q_INVOKABLE QVariantMap chipMetrics(ChipSize::Value size) const;
  // {trackWidth, trackHeight, padding, knob}
  Q_INVOKABLE QVariantMap toggleMetrics(bool large) const;
  Q_INVOKABLE QColor toggleTrack(const MwPalette& pal, bool on, int states) const;
  Q_INVOKABLE QColor toggleKnob(const MwPalette& pal, bool on) const;
  Q_INVOKABLE double toggleKnobX(bool on, bool large, bool rtl) const;
  Q_INVOKABLE double checkRadius(double size) const;
  Q_INVOKABLE QColor checkBorder(const MwPalette& pal, int states) const;
  // {trackFill, trackBorder, trackPadding, trackRadius, segmentRadius,
  //  selectedFill, selectedText, selectedWeight}
  Q_INVOKABLE QVariantMap segmentedStyle(const MwPalette& pal, SegmentStyle::Value style) const;
  Q_INVOKABLE QColor segmentFill(const MwPalette& pal, SegmentStyle::Value style, bool selected,
                                 int states) const;

 private:
  using QObject::QObject;
};
