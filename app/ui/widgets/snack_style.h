#pragma once

#include <optional>

// How a snack message is shown.
namespace mw::ui::snack {

// 440 px wide from a 900 px window on; below it, no fixed width (the full
// floating width).
std::optional<double> width(double windowWidth);

int durationMs(bool error);

}  // namespace mw::ui::snack
