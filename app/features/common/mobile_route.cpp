/*
 * Turns a transition's progress into an offset and an opacity, eased out cubically: at progress
 * 0.5 the eased value is 0.875, so an eighth of the start offset is left.
 */
#include "mobile_route.h"

#include <QEasingCurve>

#include <algorithm>

namespace {
double eased(double progress) {
  return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(progress, 0.0, 1.0));
}
}  // namespace

double MobileRoute::offsetAt(double width, bool rtl, double progress) {
  return startOffset(width, rtl) * (1 - eased(progress));
}

double MobileRoute::opacityAt(double progress) {
  return eased(progress);
}
