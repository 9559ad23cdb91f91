/*
 * Picks a snack's width from the window's and a longer duration, 5 s, for errors.
 */
#include "ui/widgets/snack_style.h"

namespace mw::ui::snack {

std::optional<double> width(double windowWidth) {
  if (windowWidth >= 900) return 440;
  return std::nullopt;
}

int durationMs(bool error) {
  return error ? 5000 : 3000;
}

}  // namespace mw::ui::snack
