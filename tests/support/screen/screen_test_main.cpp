// gtest main for view tests: one offscreen application with the app's fonts,
// the software backend, animations off, and the scopes installed over a
// controller that does no I/O (tests hand their pages a fake store).
#include <gmock/gmock.h>

#include <QQuickWindow>
#include <QSGRendererInterface>

#include <memory>

#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "core/state/settings_store.h"
#include "quick_harness.h"
#include "screen_test.h"
#include "state/memory_preferences_store.h"

int main(int argc, char** argv) {
  // Pictures must not depend on the machine the tests run on.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  QuickHarness::ensureApp();
  AppController controller(SettingsStore(std::make_shared<MemoryPreferencesStore>()));
  AppScope::install(&controller);
  ScreenTest::resetSingletons();
  ScreenTest::watchQmlWarnings();
  testing::InitGoogleMock(&argc, argv);
  const int result = RUN_ALL_TESTS();
  return result;
}
