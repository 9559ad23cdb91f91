/*
 * Works out the colours of a control's interaction states from its fill and the palette, keeping
 * no state of its own. State tints and the focus ring go through the same blend, and the ring's
 * gap depends on the contrast measured after blending.
 */
#include "ui/interaction_states.h"

#include <algorithm>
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
    // Weighting by alpha and dividing by outA keeps the result straight, not premultiplied:
    // half-opaque black over opaque white gives outA 1 and (0 * 0.5 + 255 * 0.5) / 1, about 128.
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

double contrastRatio(const QColor& a, const QColor& b) {
  const auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const auto luminance = [&](const QColor& c) {
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor focusColor(const MwPalette& pal) {
  return pal.isDark ? QColor::fromRgba(0xFF22D3EE) : pal.cyanText;
}

FocusRing focusRing(const MwPalette& pal, int states, const QColor& fill) {
  QColor c = focusColor(pal);
  c.setAlphaF(0.9f);
  FocusRing ring{(states & MwStates::focused) != 0, 2, c, 0};
  // contrastRatio ignores alpha, so the fill is first flattened onto the background and the 90%
  // ring onto that box. A fill at half opacity or less keeps gap 0.
  if (fill.alphaF() > 0.5) {
    const QColor box = alphaBlend(fill, pal.bg);
    if (contrastRatio(alphaBlend(c, box), box) < 3) ring.gap = 2;
  }
  return ring;
}

}  // namespace mw::ui
