#include "features/auth/login_screen_model.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <array>
#include <new>

#include "app_controller_fixture.h"
#include "features/auth/login_validation.h"
#include "l10n/app_language.h"
#include "screen_test.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

using namespace mw::auth;

namespace {

void typeText(QWindow* window, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

const QString kInvalidUrl = QStringLiteral("Enter an http:// or https:// address");

TEST(LoginValidation, ServerAddressesAndTheirWarning) {
  struct Case {
    const char* text;
    bool valid;
    bool warns;
  };
  const Case cases[] = {
      {"example.com", true, true},
      {"http://example.com:8080/api/", true, true},
      {"127.0.0.1:8080", true, false},
      {"localhost", true, false},
      {"http://[::1]:9000", true, false},
      {"https://example.com", true, false},
      {"ftp://x", false, false},
      {"http://ann:secret@example.com", false, false},
      {"", false, false},
      {"   ", false, false},
  };
  LoginScreenModel model;
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(validateServerUrl(text), c.valid ? QString() : kInvalidUrl) << c.text;
    model.setServer(text);
    EXPECT_EQ(model.serverHelper().isEmpty(), !c.warns) << c.text;
  }
}

TEST(LoginValidation, RequiredEmailAndPassword) {
  EXPECT_EQ(validateRequired(QStringLiteral("  \t")), "Required");
  EXPECT_EQ(validateRequired(QStringLiteral(" ann ")), "");
  struct EmailCase {
    const char* text;
    bool ok;
  };
  const EmailCase emails[] = {{"ann@example.com", true},   {" ann@example.com ", true},
                              {"ann@example", false},      {"ann@@example.com", false},
                              {"an n@example.com", false}, {"", false}};
  for (const auto& c : emails)
    EXPECT_EQ(validateEmail(QString::fromUtf8(c.text)).isEmpty(), c.ok) << c.text;

  EXPECT_EQ(validatePassword(QString(), false), "Required");
  EXPECT_EQ(validatePassword(QString(), true), "Required");
  EXPECT_EQ(validatePassword(QStringLiteral("x"), false), "");
  EXPECT_EQ(validatePassword(QStringLiteral("1234567"), true), "At least 8 characters");
  EXPECT_EQ(validatePassword(QStringLiteral("12345678"), true), "");
  EXPECT_EQ(validatePassword(QStringLiteral("   "), false), "");
}

class LoginScreenModelTest : public mwtest::AppControllerTest {
 protected:
  void SetUp() override {
    AppControllerTest::SetUp();
    model.setController(controller.get());
    model.setServer(QStringLiteral("https://a.test"));
  }
  void TearDown() override {
    for (auto& r : repos) {
      r->hold = false;
      r->release();
    }
    AppControllerTest::TearDown();
  }
  LoginScreenModel model;
};

TEST_F(LoginScreenModelTest, StartsFromTheSavedServer) {
  prefs->values.insert(QStringLiteral("server_url"), QStringLiteral("http://saved.test:8080"));
  LoginScreenModel fresh;
  fresh.setController(controller.get());
  EXPECT_EQ(fresh.server(), "http://saved.test:8080");
  EXPECT_EQ(fresh.codeLabel(), "Invite code (if you have one)");
  EXPECT_TRUE(fresh.showGoogle());
}

TEST_F(LoginScreenModelTest, CreateModeChecksOnceAndFollowsASetupServer) {
  configureRepo = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"name", "Home"},
                                                           {"version", "1.2"},
                                                           {"registration", "invite"},
                                                           {"setup_required", true}}));
    r.hold = true;
  };
  model.setCreateMode(true);
  EXPECT_TRUE(model.checking());
  model.setCreateMode(false);
  model.setCreateMode(true);
  ASSERT_EQ(repos.size(), 1u);
  repo().hold = false;
  repo().release();
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  EXPECT_EQ(model.codeLabel(), "Setup code");
  EXPECT_FALSE(model.codeHelper().isEmpty());
  EXPECT_FALSE(model.showGoogle());
  EXPECT_EQ(model.serverLine(), QString::fromUtf8("Home \u20661.2\u2069 · registration invite"));
  // Once a check has answered, switching again checks nothing.
  model.setCreateMode(false);
  model.setCreateMode(true);
  EXPECT_EQ(repos.size(), 1u);

  // The setup code is then required.
  model.setUsername(QStringLiteral("ann"));
  model.setEmail(QStringLiteral("ann@example.com"));
  model.setPassword(QStringLiteral("longenough"));
  model.submit();
  EXPECT_EQ(model.codeError(), "Required");
  EXPECT_FALSE(model.busy());
  // Editing the address keeps the last check's rules.
  model.setServer(QStringLiteral("https://b.test"));
  EXPECT_EQ(model.codeLabel(), "Setup code");
}

TEST_F(LoginScreenModelTest, AFailedCheckShowsWhyAndKeepsTheOptionalCode) {
  configureRepo = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("info"), ApiException(QStringLiteral("network"), QString()));
  };
  model.check();
  ASSERT_TRUE(mwtest::waitFor([&] { return model.hasServerLine(); }));
  EXPECT_FALSE(model.serverLineOk());
  EXPECT_EQ(model.serverLine(), "Can’t reach the server. Check the address and your connection.");
  EXPECT_EQ(model.codeLabel(), "Invite code (if you have one)");
  EXPECT_TRUE(model.showGoogle());

  // An address that does not parse sends nothing and says why.
  model.setServer(QStringLiteral("ftp://x"));
  model.check();
  EXPECT_EQ(repos.size(), 1u);
  EXPECT_EQ(model.serverError(), kInvalidUrl);

  // A good address checked after it clears the error, and one without a
  // scheme shows the unencrypted-connection warning.
  model.setServer(QStringLiteral("example.com"));
  model.check();
  EXPECT_TRUE(model.serverError().isEmpty());
  EXPECT_FALSE(model.serverHelper().isEmpty());
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  EXPECT_TRUE(model.serverError().isEmpty());
}

TEST_F(LoginScreenModelTest, ValidatesOnlyOnSubmitAndOnlyTheModesFields) {
  model.setServer(QString());
  EXPECT_TRUE(model.serverError().isEmpty());
  model.submit();
  EXPECT_EQ(model.serverError(), kInvalidUrl);
  EXPECT_EQ(model.loginError(), "Required");
  EXPECT_EQ(model.passwordError(), "Required");
  EXPECT_TRUE(model.emailError().isEmpty());
  EXPECT_TRUE(repos.empty());

  model.setCreateMode(true);  // an unparsable address: no check
  EXPECT_TRUE(repos.empty());
  model.setPassword(QStringLiteral("1234567"));
  model.setEmail(QStringLiteral("nope"));
  model.submit();
  EXPECT_TRUE(model.loginError().isEmpty());
  EXPECT_EQ(model.usernameError(), "Required");
  EXPECT_EQ(model.emailError(), "Enter a valid email");
  EXPECT_TRUE(model.codeError().isEmpty());
  EXPECT_EQ(model.passwordError(), "At least 8 characters");
}

TEST_F(LoginScreenModelTest, ARefusedSignInKeepsTheFieldsAndShowsTheServersSentence) {
  configureRepo = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("login"),
               ApiException(QStringLiteral("forbidden"), QStringLiteral("Bad login"), 403));
  };
  model.setLogin(QStringLiteral("ann"));
  model.setPassword(QStringLiteral("x"));
  model.submit();
  ASSERT_TRUE(mwtest::waitForEq([&] { return model.errorText(); }, QStringLiteral("Bad login")));
  EXPECT_FALSE(model.busy());
  EXPECT_EQ(model.login(), "ann");
  EXPECT_EQ(model.password(), "x");
  EXPECT_EQ(model.server(), "https://a.test");
  EXPECT_FALSE(controller->signedIn());
  // Switching modes clears the banner and keeps the texts.
  model.setCreateMode(true);
  EXPECT_TRUE(model.errorText().isEmpty());
  model.setCreateMode(false);
  EXPECT_EQ(model.login(), "ann");
}

// A sign-out the server caused (a 401) is said on the banner, in the app's
// language, until the next attempt; the user's own sign-out says nothing.
TEST_F(LoginScreenModelTest, ASignOutByTheServerIsSaidUntilTheNextAttempt) {
  signIn();
  repo().unauthorized();
  ASSERT_TRUE(mwtest::waitFor([&] { return controller->signedOut(); }));
  EXPECT_EQ(model.errorText(), "Your session ended. Sign in again.");
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(model.errorText(), QString::fromUtf8("انتهت جلستك. سجّل الدخول مجدداً."));
  AppLanguage::instance()->setChosenCode(QStringLiteral("en"));
  // A screen made afterwards says it too; the mode switch keeps it.
  LoginScreenModel fresh;
  fresh.setController(controller.get());
  fresh.setCreateMode(false);
  EXPECT_EQ(fresh.errorText(), "Your session ended. Sign in again.");

  // A form that does not validate sends nothing and keeps it.
  model.submit();
  EXPECT_EQ(model.errorText(), "Your session ended. Sign in again.");
  // An attempt that fails shows its own sentence, and afterwards none.
  configureRepo = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("login"),
               ApiException(QStringLiteral("forbidden"), QStringLiteral("Bad login"), 403));
  };
  model.setLogin(QStringLiteral("ann"));
  model.setPassword(QStringLiteral("x"));
  model.submit();
  ASSERT_TRUE(mwtest::waitForEq([&] { return model.errorText(); }, QStringLiteral("Bad login")));
  model.setCreateMode(false);
  EXPECT_EQ(model.errorText(), QString());
  EXPECT_EQ(fresh.errorText(), QString());

  configureRepo = {};
  model.submit();
  ASSERT_TRUE(mwtest::waitFor([&] { return controller->signedIn(); }));
  auto signingOut = controller->signOut();
  EXPECT_TRUE(controller->signedOut());
  EXPECT_EQ(model.errorText(), QString());
  delay.release();
  mwtest::await(std::move(signingOut));
}

TEST_F(LoginScreenModelTest, StartsFromTheServerOfATokenRestoreDidNotUse) {
  tokens->token = SavedToken{QStringLiteral("t"), QStringLiteral("https://mine.test")};
  mwtest::await(controller->restore());
  ASSERT_TRUE(controller->signedOut());
  LoginScreenModel fresh;
  fresh.setController(controller.get());
  EXPECT_EQ(fresh.server(), "https://mine.test");
  EXPECT_EQ(fresh.errorText(), QString());
}

TEST_F(LoginScreenModelTest, SignsInAndCreatesAccountsThroughTheController) {
  model.setLogin(QStringLiteral(" ann "));
  model.setPassword(QStringLiteral("pw"));
  model.submit();
  ASSERT_TRUE(mwtest::waitFor([&] { return controller->signedIn(); }));
  ASSERT_FALSE(repo().calls.empty());
  EXPECT_EQ(repo().calls.front().name, "login");
  EXPECT_EQ(repo().calls.front().args, (QStringList{"ann", "pw"}));

  LoginScreenModel create;
  create.setController(controller.get());
  create.setServer(QStringLiteral("https://b.test"));
  create.setCreateMode(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return !create.checking(); }));
  create.setUsername(QStringLiteral("bob"));
  create.setEmail(QStringLiteral("bob@example.com"));
  create.setPassword(QStringLiteral("password1"));
  create.submit();
  ASSERT_TRUE(mwtest::waitFor([&] { return !create.busy(); }));
  const auto& calls = repo().calls;
  const auto it = std::find_if(calls.begin(), calls.end(),
                               [](const auto& c) { return c.name == "registerAccount"; });
  ASSERT_NE(it, calls.end());
  EXPECT_EQ(it->args, (QStringList{"bob", "bob@example.com", "password1", "", ""}));
}

TEST_F(LoginScreenModelTest, GoogleAndPasswordSignInExcludeEachOther) {
  configureRepo = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"auth_providers", {"google"}}}));
    r.hold = true;
  };
  model.setLogin(QStringLiteral("ann"));
  model.setPassword(QStringLiteral("pw"));
  model.google();
  ASSERT_TRUE(model.isBusy("google"));
  EXPECT_FALSE(model.mainEnabled());
  EXPECT_EQ(model.googleLabel(), "Finish signing in in your browser…");
  model.submit();
  EXPECT_FALSE(model.isBusy("submit"));
  EXPECT_EQ(repos.size(), 1u);
  // A check still runs beside it.
  model.check();
  EXPECT_TRUE(model.checking());
  EXPECT_EQ(repos.size(), 2u);

  model.cancelGoogle();
  EXPECT_EQ(browser->cancels, 1);
  browser->failWith = QStringLiteral("google_cancelled");
  for (auto& r : repos) {
    r->hold = false;
    r->release();
  }
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.isBusy("google"); }));
  EXPECT_EQ(model.errorText(), "Google sign-in was cancelled.");
  EXPECT_EQ(model.login(), "ann");

  // And the other way round.
  configureRepo = [](FakeSessionRepository& r) { r.hold = true; };
  model.submit();
  ASSERT_TRUE(model.isBusy("submit"));
  EXPECT_FALSE(model.googleEnabled());
  model.google();
  EXPECT_FALSE(model.isBusy("google"));
}

TEST_F(LoginScreenModelTest, GoogleSendsTheCodeOnlyInCreateMode) {
  configureRepo = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"auth_providers", {"google"}}}));
  };
  model.google();
  ASSERT_TRUE(mwtest::waitFor([&] { return controller->signedIn(); }));
  const auto& calls = repo().calls;
  auto google = std::find_if(calls.begin(), calls.end(),
                             [](const auto& c) { return c.name == "googleSignIn"; });
  ASSERT_NE(google, calls.end());
  EXPECT_EQ(google->args.last(), "<none>");

  LoginScreenModel create;
  create.setController(controller.get());
  create.setServer(QStringLiteral("https://b.test"));
  create.setCreateMode(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return !create.checking(); }));
  create.google();
  ASSERT_TRUE(mwtest::waitFor([&] { return !create.isBusy("google"); }));
  const auto& calls2 = repo().calls;
  google = std::find_if(calls2.begin(), calls2.end(),
                        [](const auto& c) { return c.name == "googleSignIn"; });
  ASSERT_NE(google, calls2.end());
  EXPECT_EQ(google->args.last(), "");

  // An unusable address validates the whole form and opens nothing.
  LoginScreenModel bad;
  bad.setController(controller.get());
  bad.setServer(QStringLiteral("ftp://x"));
  const auto before = repos.size();
  bad.google();
  EXPECT_EQ(bad.serverError(), kInvalidUrl);
  EXPECT_EQ(bad.loginError(), "Required");
  EXPECT_EQ(repos.size(), before);
}

// A check answered after its screen was destroyed must leave that screen's
// memory alone. The screen lives in storage of the test's own, filled with a
// pattern once it is destroyed: a late write shows as a changed byte (or a
// crash) instead of passing unseen. A second screen checking at the same
// time, answered after the first, shows the late answer has been delivered.
TEST_F(LoginScreenModelTest, ResultsForAGoneScreenAreDropped) {
  configureRepo = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"name", "Home"}, {"version", "1"}}));
    r.hold = true;
  };
  alignas(LoginScreenModel) std::array<unsigned char, sizeof(LoginScreenModel)> storage;
  auto* gone = new (storage.data()) LoginScreenModel();
  gone->setController(controller.get());
  gone->setServer(QStringLiteral("https://a.test"));
  gone->check();
  ASSERT_TRUE(gone->checking());
  model.check();
  ASSERT_EQ(repos.size(), 2u);
  gone->~LoginScreenModel();
  constexpr unsigned char kPattern = 0xA5;
  storage.fill(kPattern);

  for (auto& r : repos) {
    r->hold = false;
    r->release();
  }
  ASSERT_TRUE(mwtest::waitFor([&] { return !model.checking(); }));
  mwtest::drainQueued();
  EXPECT_TRUE(
      std::all_of(storage.begin(), storage.end(), [](unsigned char b) { return b == kPattern; }));
  EXPECT_TRUE(model.hasServerLine());
  EXPECT_TRUE(model.serverLine().startsWith(QStringLiteral("Home ")));
}

TEST_F(LoginScreenModelTest, LanguageButtonsFollowTheSystemUntilOneIsChosen) {
  systemLocale = QLocale(QLocale::Arabic, QLocale::Egypt);
  EXPECT_EQ(model.localeCode(), "ar");
  model.chooseLanguage(QStringLiteral("en"));
  EXPECT_EQ(model.localeCode(), "en");
  EXPECT_EQ(pref(QStringLiteral("locale")).toString(), "en");
}

class LoginScreenViewTest : public ScreenTest {
 protected:
  struct Controller : mwtest::AppControllerTest {
    void TestBody() override {}
    using AppControllerTest::configureRepo;
    using AppControllerTest::controller;
    using AppControllerTest::SetUp;
    using AppControllerTest::TearDown;
  };
  void TearDown() override {
    ScreenTest::TearDown();
    fixture.TearDown();
  }
  Controller fixture;
};

// The page through the real QML: typing reaches the model, the button sends
// the form, and the messages and banner appear where the user looks.
TEST_F(LoginScreenViewTest, TypingAndPressingSignIn) {
  fixture.SetUp();
  fixture.configureRepo = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("login"),
               ApiException(QStringLiteral("forbidden"), QStringLiteral("Bad login"), 403));
  };
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Auth
    LoginScreen { width: 430; height: 900; controller: null }
  )",
                          {430, 900});
  ASSERT_NE(root, nullptr);
  root->setProperty("controller", QVariant::fromValue(fixture.controller.get()));
  auto* model = root->property("model").value<LoginScreenModel*>();
  ASSERT_NE(model, nullptr);

  auto* server = harness().find("serverField")->findChild<QQuickItem*>("input");
  ASSERT_NE(server, nullptr);
  server->forceActiveFocus();
  QTest::keyClick(harness().window(), Qt::Key_A, Qt::ControlModifier);
  typeText(harness().window(), "example.com");
  EXPECT_EQ(model->server(), "example.com");
  EXPECT_EQ(harness().find("serverField")->property("helperText").toString(),
            "Unencrypted connection — use https:// outside your own network.");

  QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                    harness().centreOf(harness().find("mainButton")));
  EXPECT_EQ(harness().find("loginField")->property("errorText").toString(), "Required");

  harness().find("loginField")->findChild<QQuickItem*>("input")->forceActiveFocus();
  typeText(harness().window(), "ann");
  harness().find("passwordField")->findChild<QQuickItem*>("input")->forceActiveFocus();
  typeText(harness().window(), "pw");
  QTest::keyClick(harness().window(), Qt::Key_Return);
  ASSERT_TRUE(mwtest::waitFor([&] {
    QQuickItem* shown = harness().find("errorBanner");
    return shown && shown->isVisible();
  }));
  QQuickItem* banner = harness().find("errorBanner");
  EXPECT_EQ(banner->property("message").toString(), "Bad login");
  EXPECT_EQ(model->login(), "ann");

  // The mode switch shows the create fields.
  QQuickItem* create = harness().find("segment_1");
  ASSERT_NE(create, nullptr);
  QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(create));
  EXPECT_TRUE(model->create());
  EXPECT_TRUE(harness().find("emailField")->isVisible());
  EXPECT_FALSE(harness().find("loginField")->isVisible());
  EXPECT_FALSE(banner->isVisible());
  root->setProperty("controller", QVariant());
}

// The server line of a checked server begins with its Latin name: in Arabic
// it still starts where the mirrored row starts, on the right.
TEST_F(LoginScreenViewTest, TheServerLineStartsAtTheRowsStartInArabic) {
  fixture.SetUp();
  fixture.configureRepo = [](FakeSessionRepository& r) {
    r.answer(
        QStringLiteral("info"),
        ServerInfo::fromJson({{"name", "Home"}, {"version", "1.2"}, {"registration", "open"}}));
  };
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Ui
    import Marrowin.Features.Auth
    Item {
        width: 430
        height: 900
        LayoutMirroring.enabled: MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        property alias screen: screen
        LoginScreen { id: screen; anchors.fill: parent; controller: null }
    }
  )",
                          {430, 900});
  ASSERT_NE(root, nullptr);
  auto* screen = root->property("screen").value<QQuickItem*>();
  screen->setProperty("controller", QVariant::fromValue(fixture.controller.get()));
  auto* model = screen->property("model").value<LoginScreenModel*>();
  ASSERT_NE(model, nullptr);
  model->check();
  QQuickItem* line = harness().find("serverLineText");
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return line->isVisible(); }));
  EXPECT_TRUE(line->property("text").toString().startsWith("Home"));
  EXPECT_EQ(line->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
  EXPECT_TRUE(layoutIsClean());
  screen->setProperty("controller", QVariant());
}

}  // namespace
