#include "start/graphics_adapter.h"

namespace mw::graphics {

// No Direct3D here: the GL renderer string answers instead.
std::optional<std::string> defaultAdapterDescription() {
  return std::nullopt;
}

}  // namespace mw::graphics
