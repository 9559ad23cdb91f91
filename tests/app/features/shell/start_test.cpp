// Start-up pieces of the app: the fonts' licence source and the screenshot
// run's time limit.
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "core/state/app_controller.h"
#include "qt_test_support.h"
#include "quick_harness.h"
#include "start/license_registry.h"
#include "start/screenshot_probe.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"

namespace {

using namespace std::chrono_literals;

TEST(FontLicenses, OneLazySourceOfThreeEntriesInOrder) {
  QuickHarness::ensureApp();
  LicenseRegistry registry;
  registerFontLicenses(registry);
  // One source serves all three fonts, so this count stays at 1 while entries() returns three.
  EXPECT_EQ(registry.sourceCount(), 1);
  const auto entries = registry.entries();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].packages, QStringList{"Sora (font)"});
  EXPECT_EQ(entries[1].packages, QStringList{"IBM Plex Sans Arabic (font)"});
  EXPECT_EQ(entries[2].packages, QStringList{"JetBrains Mono (font)"});
  // Guards against a font whose text was not found: empty text splits into no paragraphs at all.
  for (const auto& e : entries) EXPECT_GT(e.paragraphs.size(), 3) << e.packages[0].toStdString();
  EXPECT_EQ(registry.entries()[1].paragraphs, entries[1].paragraphs);  // read once, kept
}

// A single line break already ends a paragraph. Blank lines add none, leading spaces are cut, and
// "\r\n" counts as one break, so the sample gives exactly three.
TEST(FontLicenses, ParagraphsAtLineBreaks) {
  EXPECT_EQ(licenseParagraphs("Copyright X\n\n  Permission is granted.\r\nNo warranty.\n"),
            (QStringList{"Copyright X", "Permission is granted.", "No warranty."}));
  EXPECT_TRUE(licenseParagraphs("").isEmpty());
}

// With an empty token store the controller stays signed out, so the probe cannot become ready and
// its 300 ms limit ends the run with code 2.
TEST(ScreenshotRun, NotSignedInInTimeEndsWithTwo) {
  QuickHarness::ensureApp();
  AppController::Seams seams;
  seams.tokens = std::make_shared<MemoryTokenStore>();
  seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
  seams.daemon = std::make_shared<FakeDaemonClient>();
  AppController controller(SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                           std::move(seams));
  mwtest::await(controller.restore());  // no token: signed out
  QQuickWindow window;
  ScreenshotProbe probe(window, controller, "/nonexistent/never.png", 300ms);
  // The spy has to be connected before the event loop runs, or the signal could be missed.
  QSignalSpy finished(&probe, &ScreenshotProbe::finished);
  EXPECT_FALSE(probe.ready());
  // Returns as soon as the signal arrives; 5000 ms is only the ceiling for a slow machine.
  EXPECT_TRUE(finished.wait(5000));
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0), 2);
}

}  // namespace
