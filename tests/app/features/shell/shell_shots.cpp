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

#include <qcoro/qcorotimer.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "core/data/server_url.h"
#include "core/local/mock_local_node.h"
#include "core/models/me_result.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "features/common/route_nav.h"
#include "features/common/shell_nav.h"
#include "features/gaming/create_room_model.h"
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
  // Further answers over the shell's fixture world.
  std::function<void(FakeSessionRepository&)> world = {};
};

using nlohmann::json;

json gamingUser(const char* id, const char* name, const char* display) {
  return {{"id", id}, {"username", name}, {"display_name", display}, {"avatar", id[1] - '0'}};
}

// A gaming world: me (u9) hosting a live room on this PC with two friends,
// a friend's room to join, game profiles and common games.
void gamingWorld(FakeSessionRepository& repo, bool withRoom) {
  repo.answer(QStringLiteral("me"),
              MeResult::fromJson({{"user", gamingUser("u9", "demo", "Demo")}}));
  auto cell = [](int rtt, const char* path) { return json{{"rtt_ms", rtt}, {"path", path}}; };
  const json game = {{"id", "cs2"},         {"name", "Counter-Strike 2"},
                     {"short_name", "CS2"}, {"abbr", "CS"},
                     {"bg", "#1F2A44"},     {"fg", "#F5B041"}};
  json room = {
      {"id", "r1"},
      {"name", "Friday night LAN"},
      {"game", game},
      {"owner", gamingUser("u9", "demo", "Demo")},
      {"host",
       {{"device_id", "d0"}, {"device_name", "pc"}, {"user", gamingUser("u9", "demo", "Demo")}}},
      {"server_address", "100.64.0.1:27015"},
      {"lan_emulation", true},
      {"created_at",
       QDateTime::currentDateTimeUtc().addSecs(-47 * 60).toString(Qt::ISODate).toStdString()},
      {"members",
       {{{"user", gamingUser("u9", "demo", "Demo")}, {"state", "ready"}, {"is_host", true}},
        {{"user", gamingUser("u0", "friend0", "Mira")},
         {"state", "ready"},
         {"device", {{"name", "mira-pc"}}}},
        {{"user", gamingUser("u1", "friend1", "Tarek")}, {"state", "joining"}}}},
      {"ping_matrix",
       {{"user_ids", {"u9", "u0", "u1"}},
        {"rows",
         {{nullptr, cell(18, "direct"), cell(64, "relay")},
          {cell(18, "direct"), nullptr, cell(22, "direct")},
          {cell(64, "relay"), cell(22, "direct"), nullptr}}}}},
      {"stats", {{"jitter_ms", 3.4}, {"loss_pct", 0.2}}},
      {"best_host",
       {{"user", gamingUser("u0", "friend0", "Mira")},
        {"device_id", "dm"},
        {"device_name", "mira-pc"},
        {"max_rtt_ms", 22}}}};
  const json theirs = {
      {"id", "rf"},
      {"name", "Minecraft survival"},
      {"game",
       {{"id", "mc"},
        {"name", "Minecraft"},
        {"short_name", "Minecraft"},
        {"abbr", "MC"},
        {"bg", "#2E4A1F"},
        {"fg", "#B8E986"}}},
      {"owner", gamingUser("u1", "friend1", "Tarek")},
      {"members", {{{"user", gamingUser("u1", "friend1", "Tarek")}, {"state", "ready"}}}}};
  repo.answer(QStringLiteral("rooms"),
              Rooms::fromJson({{"mine", withRoom ? json::array({room}) : json::array()},
                               {"friends", json::array({theirs})}}));
  QList<Friend> friends;
  friends << Friend::fromJson({{"user", gamingUser("u0", "friend0", "Mira")},
                               {"online", true},
                               {"playing",
                                {{"game_name", "Counter-Strike 2"},
                                 {"room_id", "r1"},
                                 {"members", 3},
                                 {"joinable", true},
                                 {"in_my_room", withRoom}}}});
  friends << Friend::fromJson({{"user", gamingUser("u1", "friend1", "Tarek")},
                               {"online", true},
                               {"playing",
                                {{"game_name", "Minecraft: Java Edition"},
                                 {"room_id", "rf"},
                                 {"members", 1},
                                 {"joinable", true},
                                 {"in_my_room", false}}}});
  friends << Friend::fromJson({{"user", gamingUser("u2", "friend2", "Lena")}, {"online", false}});
  repo.answer(QStringLiteral("friends"), friends);
  QList<GameProfile> games;
  json withPorts = game;
  withPorts["ports"] = {{{"proto", "udp"}, {"from", 27015}, {"to", 27030}}};
  games << GameProfile::fromJson(withPorts);
  games << GameProfile::fromJson({{"id", "mc"},
                                  {"name", "Minecraft"},
                                  {"short_name", "Minecraft"},
                                  {"abbr", "MC"},
                                  {"bg", "#2E4A1F"},
                                  {"fg", "#B8E986"},
                                  {"ports", {{{"proto", "tcp"}, {"from", 25565}, {"to", 25565}}}}});
  games << GameProfile::fromJson({{"id", "aoe"},
                                  {"name", "Age of Empires II"},
                                  {"short_name", "AoE II"},
                                  {"abbr", "AO"},
                                  {"lan_broadcast", true}});
  repo.answer(QStringLiteral("games"), games);
  repo.answer(QStringLiteral("commonGames"), QList<GameProfile>{games[0], games[1]});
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
  const auto world = scene.world;
  seams.repositories = [world](const QString& url, std::optional<QString> token) {
    auto r = std::make_shared<FakeSessionRepository>(normalizeServerUrl(url), token);
    shellfixture::answer(*r);
    if (world) world(*r);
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
    if (scene.act) scene.act();
    settle(12);
    image = view.grabWindow();
  }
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
      {"app_desktop_gaming",
       {1280, 800},
       true,
       false,
       true,
       [&] { hub()->go(Dest::Gaming); },
       [](FakeSessionRepository& r) { gamingWorld(r, true); }},
      {"app_desktop_gaming_no_room",
       {1280, 800},
       true,
       false,
       true,
       [&] { hub()->go(Dest::Gaming); },
       [](FakeSessionRepository& r) { gamingWorld(r, false); }},
      {"app_desktop_create_room_scanning",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         CreateRoomModel::setDefaultScanner([]() -> QCoro::Task<QList<InstalledGame>> {
           co_await QCoro::sleepFor(std::chrono::hours(1));
           co_return {};
         });
         hub()->go(Dest::Gaming);
         RouteNav::instance()->open(RouteType::CreateRoomDialog);
       },
       [](FakeSessionRepository& r) { gamingWorld(r, false); }},
      {"app_desktop_create_room",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         CreateRoomModel::setDefaultScanner([]() -> QCoro::Task<QList<InstalledGame>> {
           co_return QList<InstalledGame>{
               InstalledGame("Counter-Strike 2", "steam", QStringLiteral("cs2")),
               InstalledGame("Star Rush", "epic", std::nullopt,
                             QStringLiteral("C:/Games/rush.exe"))};
         });
         hub()->go(Dest::Gaming);
         RouteNav::instance()->open(RouteType::CreateRoomDialog);
       },
       [](FakeSessionRepository& r) { gamingWorld(r, false); }},
      {"app_desktop_invite",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         hub()->go(Dest::Gaming);
         RouteNav::instance()->open(RouteType::InviteDialog, {{"roomId", "r1"}});
       },
       [](FakeSessionRepository& r) { gamingWorld(r, true); }},
      {"app_phone_gaming",
       {430, 900},
       true,
       false,
       true,
       [&] { hub()->go(Dest::Gaming); },
       [](FakeSessionRepository& r) { gamingWorld(r, true); }},
      {"app_phone_room",
       {430, 900},
       true,
       false,
       true,
       [&] { hub()->openRoom("r1"); },
       [](FakeSessionRepository& r) { gamingWorld(r, true); }},
      {"app_phone", {430, 900}, true, false, true, {}},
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
