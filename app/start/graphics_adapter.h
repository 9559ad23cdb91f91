#pragma once

#include <optional>
#include <string>

namespace mw::graphics {

// The description of the display adapter Direct3D draws on by default
// (UTF-8); none where there is no Direct3D (the POSIX side) or it cannot
// be asked.
std::optional<std::string> defaultAdapterDescription();

}  // namespace mw::graphics
