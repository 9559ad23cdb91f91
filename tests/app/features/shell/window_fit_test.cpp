// The window on a screen smaller than it: at display scales 1.5 and 2 a
// 1600x1000 screen holds 1067x667 and 800x500 logical pixels.
#include "start/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include "quick_harness.h"

namespace {

const QSize kWanted(1280, 800);
const QSize kMinimum(360, 560);

TEST(WindowFit, OpensInsideTheScreensFreeAreaAtEveryScale) {
  struct Case {
    const char* what;
    QRect available;
    QRect opening;
    QSize minimum;
  } cases[] = {
      {"scale 1, room to spare", {0, 0, 1600, 960}, {160, 80, 1280, 800}, kMinimum},
      {"scale 1.5", {0, 0, 1067, 640}, {0, 0, 1067, 640}, kMinimum},
      {"scale 2: the minimum height too", {0, 0, 800, 480}, {0, 0, 800, 480}, {360, 480}},
      {"a second screen with a task bar on top",
       {1600, 40, 800, 460},
       {1600, 40, 800, 460},
       {360, 460}},
      {"exactly the wanted size", {0, 0, 1280, 800}, {0, 0, 1280, 800}, kMinimum},
      {"no screen known", {}, {0, 0, 1280, 800}, kMinimum},
  };
  for (const Case& c : cases) {
    const QRect opening = windowfit::opening(kWanted, c.available);
    EXPECT_EQ(opening, c.opening) << c.what;
    if (!c.available.isEmpty()) EXPECT_TRUE(c.available.contains(opening)) << c.what;
    EXPECT_EQ(windowfit::minimum(kMinimum, c.available.size()), c.minimum) << c.what;
  }
}

// A real window on the test screen, which is smaller than the window's
// wanted size.
TEST(WindowFit, TheWindowFitsTheScreenItOpensOn) {
  QuickHarness::ensureApp();
  QWindow window;
  const QRect available = window.screen()->availableGeometry();
  ASSERT_LT(available.width(), 2000);
  const QSize wanted(available.width() + 400, available.height() + 300);
  windowfit::place(window, wanted, QSize(360, available.height() + 100));
  EXPECT_TRUE(available.contains(window.geometry()))
      << window.geometry().width() << "x" << window.geometry().height();
  EXPECT_LE(window.minimumHeight(), available.height());
  EXPECT_EQ(window.minimumWidth(), 360);
}

}  // namespace
