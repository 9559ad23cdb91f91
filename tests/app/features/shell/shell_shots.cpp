// Review shots of the app itself over fixture data, offscreen:
//   marrowin_shell_shots <output folder>
// The splash; the desktop at 1280x800 with the expanded sidebar (every badge
// kind, this device set and "Not set") and with the rail; the phone at
// 430x900 with the tab bar, a pushed page and the notifications page. Dark
// and light, English and Arabic.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>

#include "core/data/server_url.h"
#include "core/local/mock_local_node.h"
#include "core/models/exit_nodes.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "features/common/common_views.h"
#include "features/common/shell_nav.h"
#include "features/exit/exit_pickers.h"
#include "qt_test_support.h"
#include "shell_fixture.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/fake_session_repository.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "ui/fonts.h"
#include "ui/motion.h"

namespace {

using namespace std::chrono_literals;

struct Scene {
  const char* name;
  QSize size;
  bool restore = true;        // false: the splash
  bool collapsed = false;     // the rail
  bool thisDevice = true;     // false: "Not set"
  std::function<void()> act;  // after the store has loaded
};

// The store of the scene being shot, for scenes that set up routing.
PruvelStore* shotStore = nullptr;

// Exit nodes for the exit pages: two of the user's own (one relayed), two
// that friends share (one capped and ending), and a friend using one.
ExitNodes exitShotNodes() {
  using nlohmann::json;
  const auto node = [](const char* id, const char* name, bool mine, bool online, int rtt,
                       const char* type) {
    return json{
        {"device", {{"id", id}, {"name", name}}},
        {"owner", mine ? json{{"id", "me"}, {"username", "me"}}
                       : json{{"id", "u0"}, {"username", "friend0"}, {"display_name", "Friend 0"}}},
        {"mine", mine},
        {"online", online},
        {"connection", {{"type", type}, {"rtt_ms", rtt}}}};
  };
  json nas = node("d2", "nas", true, true, 14, "direct");
  nas["location"] = "Home";
  json vps = node("dev_dorvo_vps", "dorvo-vps", false, true, 38, "relay");
  vps["location"] = "Frankfurt";
  vps["data_cap_bytes"] = 10'000'000'000LL;
  vps["used_bytes"] = 2'500'000'000LL;
  vps["expires_at"] =
      QDateTime::currentDateTimeUtc().addSecs(5 * 3600).toString(Qt::ISODate).toStdString();
  return ExitNodes::fromJson(
      {{"mine", json::array({nas, node("d1", "studio-mac", true, false, 30, "direct")})},
       {"shared", json::array({vps, node("dev_sefka_pc", "sefka-pc", false, true, 61, "direct")})},
       {"using_mine",
        json::array(
            {{{"share_id", "s1"},
              {"user", {{"id", "u1"}, {"username", "friend1"}, {"display_name", "Friend 1"}}},
              {"device", {{"name", "nas"}}},
              {"used_today_bytes", 420'000'000}}})}});
}

// Per-app routing with three rules, one through a friend's exit with its
// kill switch on, one blocked.
void seedRules(PruvelStore& store) {
  LocalNode& node = store.local();
  for (const AppInfo& app : MockLocalNode::catalogue().mid(0, 3)) mwtest::await(node.addApp(app));
  mwtest::await(node.setAppRoute("firefox", AppRoute::via("dev_dorvo_vps")));
  mwtest::await(node.setKillSwitch("firefox", true));
  mwtest::await(node.setAppRoute("spotify", AppRoute::block()));
  mwtest::await(node.setAppRoute("vscode", AppRoute::via("d2")));
}

// The pickers stay open for the shot and end with the scene's route stack.
QCoro::Task<> openAppPicker(QPointer<PruvelStore> store) {
  if (!store) co_return;
  QPointer<QObject> context(store.data());
  co_await mw::exits::showAppPicker(context, store->local());
}

QCoro::Task<> openRoutePicker(QPointer<PruvelStore> store, AppRoute current, QString app) {
  if (!store) co_return;
  QPointer<QObject> context(store.data());
  co_await mw::exits::showRoutePicker(context, *store, current, app);
}

void settle(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(5);
  }
}

QImage shoot(const Scene& scene, bool dark, bool arabic) {
  auto prefs = std::make_shared<MemoryPreferencesStore>();
  prefs->values.insert("locale", arabic ? "ar" : "en");
  prefs->values.insert("theme", dark ? "dark" : "light");
  prefs->values.insert("sidebar_collapsed", scene.collapsed);
  prefs->values.insert("server_url", "https://demo.marrowin.test");
  ManualDelay delay;
  AppController::Seams seams;
  seams.repositories = [](const QString& url, std::optional<QString> token) {
    auto r = std::make_shared<FakeSessionRepository>(normalizeServerUrl(url), token);
    shellfixture::answer(*r);
    r->answer(QStringLiteral("exitNodes"), exitShotNodes());
    return r;
  };
  seams.tokens = std::make_shared<MemoryTokenStore>(QStringLiteral("token"));
  seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
  seams.daemon = std::make_shared<FakeDaemonClient>();
  seams.localNodes = [] { return std::make_unique<MockLocalNode>(); };
  seams.delay = delay.function();
  seams.systemLocale = [] { return QLocale(QLocale::English); };
  seams.pollInterval = 0ms;
  const bool thisDevice = scene.thisDevice;
  seams.hostname = [thisDevice] {
    return thisDevice ? std::optional<QString>(QStringLiteral("pc")) : std::nullopt;
  };
  AppController controller(SettingsStore(prefs), std::move(seams));
  AppScope::install(&controller);

  QImage image;
  {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(scene.size);
    view.setInitialProperties({{"controller", QVariant::fromValue(&controller)}});
    view.setSource(QUrl("qrc:/qt/qml/Marrowin/Features/Shell/MarrowinApp.qml"));
    if (view.status() != QQuickView::Ready) {
      for (const auto& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
      return {};
    }
    view.show();
    if (scene.restore) {
      mwtest::await(controller.restore());
      settle();
      if (PruvelStore* store = controller.store()) {
        if (!store->loaded()) mwtest::await(store->refresh());
        // Per-app exit routing, for the exit nodes' badge.
        mwtest::await(store->local().setExitMode(ExitMode::perApp));
      }
    }
    settle();
    shotStore = controller.store();
    if (scene.act) scene.act();
    settle(12);
    image = view.grabWindow();
  }
  shotStore = nullptr;
  delay.release();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: marrowin_shell_shots <output folder>\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  mw::ui::registerFonts();
  Motion::instance()->setAnimationsAllowed(false);

  auto hub = [] { return ShellNav::hub(); };
  const Scene scenes[] = {
      {"app_splash", {1280, 800}, false, false, true, {}},
      {"app_desktop", {1280, 800}, true, false, true, {}},
      {"app_desktop_not_set", {1280, 800}, true, false, false, {}},
      {"app_desktop_rail", {1280, 800}, true, true, true, {}},
      {"app_desktop_gaming", {1280, 800}, true, false, true, [&] { hub()->go(Dest::Gaming); }},
      {"app_desktop_exit_off",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         mwtest::await(shotStore->local().setExitMode(ExitMode::off));
         hub()->go(Dest::ExitNodes);
       }},
      {"app_desktop_exit_whole",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         mwtest::await(shotStore->local().useExitNode(QStringLiteral("dev_dorvo_vps")));
         hub()->go(Dest::ExitNodes);
       }},
      {"app_desktop_exit_per_app",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         seedRules(*shotStore);
         hub()->go(Dest::ExitNodes);
       }},
      {"app_desktop_exit_app_picker",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         hub()->go(Dest::ExitNodes);
         settle();
         mw::common::runDetached(openAppPicker(shotStore), "app picker shot");
       }},
      {"app_phone", {430, 900}, true, false, true, {}},
      {"app_phone_exit",
       {430, 900},
       true,
       false,
       true,
       [&] {
         mwtest::await(shotStore->local().setExitMode(ExitMode::off));
         hub()->go(Dest::ExitNodes);
       }},
      {"app_phone_exit_apps",
       {430, 900},
       true,
       false,
       true,
       [&] {
         seedRules(*shotStore);
         hub()->go(Dest::ExitNodes);
         settle();
         hub()->openPerApp();
       }},
      {"app_phone_exit_route_picker",
       {430, 900},
       true,
       false,
       true,
       [&] {
         seedRules(*shotStore);
         hub()->go(Dest::ExitNodes);
         settle();
         hub()->openPerApp();
         settle();
         mw::common::runDetached(
             openRoutePicker(shotStore, AppRoute::via(QStringLiteral("dev_dorvo_vps")),
                             QStringLiteral("Firefox")),
             "route picker shot");
       }},
      {"app_phone_page", {430, 900}, true, false, true, [&] { hub()->go(Dest::Dns); }},
      {"app_phone_notifications",
       {430, 900},
       true,
       false,
       true,
       [&] { hub()->openNotifications(); }},
  };
  int failures = 0;
  for (const Scene& scene : scenes) {
    for (bool dark : {true, false}) {
      for (bool arabic : {false, true}) {
        const QString file =
            QStringLiteral("%1_%2_%3.png")
                .arg(QLatin1String(scene.name), dark ? "dark" : "light", arabic ? "ar" : "en");
        const QImage image = shoot(scene, dark, arabic);
        if (image.isNull() || !image.save(out.filePath(file))) {
          std::fprintf(stderr, "marrowin_shell_shots: %s failed\n", qPrintable(file));
          ++failures;
        }
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
