// The theme following the real app controller, as the root view wires it.
#include <gtest/gtest.h>

#include <memory>

#include "core/state/app_controller.h"
#include "l10n/app_language.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "ui/feedback.h"
#include "ui/mw_theme.h"

namespace {

TEST(ThemeFollowsController, LanguageAndThemeModeReachTheKit) {
  bool platformDark = true;
  // The probe is static and reads a local by reference, so it is cleared at the end of the test.
  MwTheme::setSystemDarkProbe([&] { return platformDark; });
  AppController::Seams seams;
  seams.tokens = std::make_shared<MemoryTokenStore>();
  seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
  seams.daemon = std::make_shared<FakeDaemonClient>();
  // A fixed English locale keeps the result independent of the machine's language.
  seams.systemLocale = [] { return QLocale(QLocale::English); };
  AppController controller(SettingsStore(std::make_shared<MemoryPreferencesStore>()),
                           std::move(seams));
  MwTheme* theme = MwTheme::instance();

  // The theme takes its choices through this callback, so later changes on the controller need no
  // direct call to the theme.
  theme->follow(&controller, [&] {
    return MwTheme::Choices{controller.effectiveLocaleCode(), controller.themeModeName()};
  });
  EXPECT_EQ(AppLanguage::instance()->code(), "en");
  EXPECT_FALSE(theme->rtl());

  controller.setLocaleCode(QStringLiteral("ar"));
  EXPECT_TRUE(theme->rtl());
  EXPECT_EQ(Feedback::instance()->cancelLabel(), QStringLiteral("إلغاء"));

  // An explicit light mode wins although the platform reports dark; back in system mode the
  // probe's answer returns.
  controller.setThemeMode(ThemeMode::light);
  EXPECT_FALSE(theme->dark());
  controller.setThemeMode(ThemeMode::system);
  EXPECT_TRUE(theme->dark());

  // No chosen code means following the system locale.
  controller.setLocaleCode(std::nullopt);  // back to the system's English
  EXPECT_FALSE(theme->rtl());
  MwTheme::setSystemDarkProbe({});
}

}  // namespace
