#pragma once

#include <functional>

namespace mw::ui {

// The platform's selection click played before a pointer tap. Desktops have
// none, so it only counts (tests read the count) and calls an optional hook.
void selectionClick();
int selectionClickCount();
void setSelectionClickHook(std::function<void()> hook);

}  // namespace mw::ui
