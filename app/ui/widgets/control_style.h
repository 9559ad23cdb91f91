#pragma once

#include <QColor>
#include <QPointF>
#include <QStringView>
#include <array>

class MwPalette;

enum class ChipSize { md, sm, xs };
enum class MwSegmentedStyle { neutral, neutralStrong, accent };

ChipSize chipSizeFromName(QStringView name);                // default md
MwSegmentedStyle segmentedStyleFromName(QStringView name);  // default neutral

namespace mw::ui {

struct ChipMetrics {
  double padH, padV, fontSize, dot, gap;
};
ChipMetrics chipMetrics(ChipSize size);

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
