#include "desktop/desktop_qml_types.h"

#include <mutex>

// Made by qt_add_qml_module; no view imports the module, so no plugin
// import pulls it in.
void qml_register_types_Marrowin_Desktop();

namespace mw::desktop {

void registerQmlTypes() {
  static std::once_flag once;
  std::call_once(once, [] { qml_register_types_Marrowin_Desktop(); });
}

}  // namespace mw::desktop
