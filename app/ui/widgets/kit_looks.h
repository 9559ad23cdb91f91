/*
 * Groups of style values that C++ fills in and QML reads as one value. The properties map straight
 * onto the public fields through MEMBER, with no getters between. Being CONSTANT they have no
 * change signal, so a changed look reaches a binding only when the expression that fetched it is
 * evaluated again.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

// The kit's measures and colours that come as a set, as value types QML
// reads by name (MwKit.chipMetrics(size).padH), so the bindings that read
// them compile ahead of time.

struct FocusRingLook {
  // Gives the struct a meta-object without making it a QObject, so it stays copyable. The macro
  // ends in a private section, which is why the fields need the public label even in a struct.
  Q_GADGET
  QML_VALUE_TYPE(focusRingLook)
  Q_PROPERTY(bool visible MEMBER visible CONSTANT FINAL)
  Q_PROPERTY(double spread MEMBER spread CONSTANT FINAL)
  Q_PROPERTY(QColor color MEMBER color CONSTANT FINAL)
  Q_PROPERTY(double gap MEMBER gap CONSTANT FINAL)

 public:
  bool visible = false;
  double spread = 0;
  QColor color;
  double gap = 0;
};

struct ChipLook {
  Q_GADGET
  QML_VALUE_TYPE(chipLook)
  Q_PROPERTY(double padH MEMBER padH CONSTANT FINAL)
  Q_PROPERTY(double padV MEMBER padV CONSTANT FINAL)
  Q_PROPERTY(double fontSize MEMBER fontSize CONSTANT FINAL)
  Q_PROPERTY(double dot MEMBER dot CONSTANT FINAL)
  Q_PROPERTY(double gap MEMBER gap CONSTANT FINAL)

 public:
  // An initialiser covers just its own name, so each field repeats the = 0; one without it could
  // hold an indeterminate value.
  double padH = 0, padV = 0, fontSize = 0, dot = 0, gap = 0;
};

struct ToggleLook {
  Q_GADGET
  QML_VALUE_TYPE(toggleLook)
  Q_PROPERTY(double trackWidth MEMBER trackWidth CONSTANT FINAL)
  Q_PROPERTY(double trackHeight MEMBER trackHeight CONSTANT FINAL)
  Q_PROPERTY(double padding MEMBER padding CONSTANT FINAL)
  Q_PROPERTY(double knob MEMBER knob CONSTANT FINAL)

 public:
  double trackWidth = 0, trackHeight = 0, padding = 0, knob = 0;
};

struct SegmentedLook {
  Q_GADGET
  QML_VALUE_TYPE(segmentedLook)
  Q_PROPERTY(QColor trackFill MEMBER trackFill CONSTANT FINAL)
  // Transparent when the track has no border.
  Q_PROPERTY(QColor trackBorder MEMBER trackBorder CONSTANT FINAL)
  Q_PROPERTY(double trackPadding MEMBER trackPadding CONSTANT FINAL)
  Q_PROPERTY(double trackRadius MEMBER trackRadius CONSTANT FINAL)
  Q_PROPERTY(double segmentRadius MEMBER segmentRadius CONSTANT FINAL)
  Q_PROPERTY(QColor selectedFill MEMBER selectedFill CONSTANT FINAL)
  Q_PROPERTY(QColor selectedText MEMBER selectedText CONSTANT FINAL)
  Q_PROPERTY(int selectedWeight MEMBER selectedWeight CONSTANT FINAL)

 public:
  // A default QColor is invalid but has full alpha, so a track without a border needs its
  // transparent colour set explicitly.
  QColor trackFill, trackBorder;
  double trackPadding = 0, trackRadius = 0, segmentRadius = 0;
  QColor selectedFill, selectedText;
  int selectedWeight = 0;
};
