#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointF>
#include <array>

class MwPalette;

// Chip sizes (`ChipSize.Sm` in QML).
namespace ChipSize {
Q_NAMESPACE
QML_ELEMENT
enum class Value { Md, Sm, Xs };
Q_ENUM_NS(Value)
}  // namespace ChipSize

// Track and selection styles of a segmented control (`SegmentStyle.Accent`).
namespace SegmentStyle {
Q_NAMESPACE
QML_ELEMENT
enum class Value { Neutral, NeutralStrong, Accent };
Q_ENUM_NS(Value)
}  // namespace SegmentStyle

using MwChipSize = ChipSize::Value;
using MwSegmentedStyle = SegmentStyle::Value;

namespace mw::ui {

struct ChipMetrics {
  double padH, padV, fontSize, dot, gap;
};
ChipMetrics chipMetrics(MwChipSize size);

struct ToggleMetrics {
  double trackWidth, trackHeight, padding, knob;
};
ToggleMetrics toggleMetrics(bool large);
QColor toggleTrack(const MwPalette& pal, bool on, int states);
QColor toggleKnob(const MwPalette& pal, bool on);
// The knob's x inside the track, from the left edge.
double toggleKnobX(bool on, bool large, bool rtl);

double checkRadius(double size);
// The check mark's three points as fractions of the box.
std::array<QPointF, 3> checkMarkPoints();
QColor checkBorder(const MwPalette& pal, int states);

struct SegmentedStyle {
  QColor trackFill;
  QColor trackBorder;  // invalid when none
  double trackPadding, trackRadius, segmentRadius;
  QColor selectedFill, selectedText;
  int selectedWeight;
};
SegmentedStyle segmentedStyle(MwSegmentedStyle style, const MwPalette& pal);
QColor segmentFill(MwSegmentedStyle style, const MwPalette& pal, bool selected, int states);

}  // namespace mw::ui
