#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>

#include "quick_harness.h"

// The fixture of every view test. Each test starts from the same process:
// dark palette, the system's language (English here), no feedback host or
// snack, the wall clock, animations off, pointer focus. A test that fails
// saves a picture of its window as
// <build>/shots/failed/<suite>.<test>.png; the main (screen_test_main.cpp)
// makes the application, registers the fonts and installs the scopes.
class ScreenTest : public ::testing::Test {
 public:
  // Puts every process-wide singleton back to its starting state.
  static void resetSingletons();
  // Where a failing test's picture goes.
  static QString failedShotPath(const QString& testName);
  // Records every QML warning from here on (the main installs it): a test
  // during which QML printed one fails.
  static void watchQmlWarnings();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads `qml` (an Item; Marrowin.Ui, Marrowin.Core and the linked areas
  // importable) into an offscreen window of `size`.
  QQuickItem* load(const QByteArray& qml, QSize size = {1280, 800});
  QuickHarness& harness() { return *harness_; }
  // The loaded window, settled, passes the layout check (layout_check.h);
  // on failure, the faults one per line.
  ::testing::AssertionResult layoutIsClean();

 private:
  std::unique_ptr<QuickHarness> harness_;
};
