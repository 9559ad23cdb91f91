/*
 * Counts selection clicks, then runs the hook, if one is set, synchronously on the thread of the
 * caller.
 */
#include "ui/haptics.h"

namespace mw::ui {

namespace {
int clicks = 0;
std::function<void()>& hook() {
  static std::function<void()> h;
  return h;
}
}  // namespace

void selectionClick() {
  ++clicks;
  if (hook()) hook()();
}

int selectionClickCount() {
  return clicks;
}

void setSelectionClickHook(std::function<void()> h) {
  hook() = std::move(h);
}

}  // namespace mw::ui
