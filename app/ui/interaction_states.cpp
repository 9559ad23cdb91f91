#include "ui/interaction_states.h"

#include <cmath>

#include "ui/mw_palette.h"

namespace mw::ui {

QColor alphaBlend(const QColor& over, const QColor& base) {
  const double fa = over.alphaF();
  if (fa <= 0) return base;
  if (fa >= 1) return over;
  const double ba = base.alphaF();
  const double outA = fa + ba * (1 - fa);
  if (outA <= 0) return QColor(0, 0, 0, 0);
  auto channel = [&](double f, double b) {
    return static_cast<int>(std::lround((f * fa + b * ba * (1 - fa)) / outA));
  };
  return QColor(channel(over.red(), base.red()), channel(over.green(), base.green()),
                channel(over.blue(), base.blue()), static_cast<int>(std::lround(outA * 255)));
}

QColor stateColor(const MwPalette& pal, const QColor& base, int states) {
  double alpha = 0;
  if (states & MwStates::pressed) {
    alpha = 0.12;
  } else if (states & MwStates::hovered) {
    alpha = 0.06;
  } else {
    return base;
  }
  QColor overlay = pal.isDark ? QColor(Qt::white) : QColor(Qt::black);
  overlay.setAlphaF(static_cast<float>(alpha));
  return alphaBlend(overlay, base);
}

FocusRing focusRing(int states) {
  if (!(states & MwStates::focused)) return {};
  QColor c = QColor::fromRgba(0xFF22D3EE);
  c.setAlphaF(0.9f);
  return {true, 2, c};
}

}  // namespace mw::ui
