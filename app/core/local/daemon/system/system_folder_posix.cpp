/*
 * Gives none, as there is no such folder here.
 */
#include "system_folder.h"

namespace mw::daemon_system {

std::optional<std::string> systemFolder() {
  return std::nullopt;
}

}  // namespace mw::daemon_system
