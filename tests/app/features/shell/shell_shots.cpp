// Review shots of the app itself over fixture data, offscreen:
//   marrowin_shell_shots <output folder> [scene name prefix...]
//   marrowin_shell_shots --check [--part K/N] <failed pictures folder> [scene name prefix...]
// The second form runs the layout check over every scene instead, in each
// language and theme, and saves the picture of each scene that fails it;
// --part K/N takes every Nth scene from the Kth, so that N runs share them.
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
#include <QQuickWindow>

#include <qcoro/qcorotimer.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "a11y_check.h"
#include "contrast_check.h"
#include "core/data/server_url.h"
#include "core/local/mock_local_node.h"
#include "core/models/me_result.h"
#include "core/navigation/navigator.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "devices/devices_fixture.h"
#include "exit/exit_fixtures.h"
#include "features/auth/login_screen_model.h"
#include "features/devices/add_device_model.h"
#include "features/gaming/create_room_model.h"
#include "focus_check.h"
#include "layout_check.h"
#include "press_check.h"
#include "qml_warnings.h"
#include "qt_test_support.h"
#include "share_shots.h"
#include "shell_fixture.h"
#include "social_fixture.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/fake_session_repository.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "ui/focus_highlight.h"
#include "ui/fonts.h"
#include "ui/motion.h"
#include "ui/mw_format.h"

namespace {

using namespace std::chrono_literals;

// The account a scene shows: the shell's own, the devices pages' account of
// every device state, the friends, requests, shares and DNS settings, or a
// gaming account with or without a live room of mine.
enum class Fixture { Shell, Devices, Social, Gaming, GamingNoRoom, GamingHostGone };

struct Scene {
  const char* name;
  QSize size;
  bool restore = true;        // false: the splash
  bool collapsed = false;     // the rail
  bool thisDevice = true;     // false: "Not set"
  std::function<void()> act;  // after the store has loaded
  Fixture fixture = Fixture::Shell;
  bool signedIn = true;                                     // false: the sign-in screen
  std::function<void(FakeSessionRepository&)> server = {};  // more answers
  std::function<void(FakeDaemonClient&)> daemon = {};       // this PC's daemon
  std::function<void(QQuickItem*)> actOn = {};              // on the root item
};

QQuickItem* itemNamed(QQuickItem* root, const char* name) {
  for (QQuickItem* item : root->childItems()) {
    if (item->objectName() == QLatin1String(name)) return item;
    if (QQuickItem* found = itemNamed(item, name)) return found;
  }
  return nullptr;
}

// The sign-in screen's model under the app's root.
LoginScreenModel* loginModel(QQuickItem* root) {
  QQuickItem* screen = itemNamed(root, "LoginScreen");
  return screen ? screen->property("model").value<LoginScreenModel*>() : nullptr;
}

DaemonStatus pcStatus(const char* state, bool mine = true) {
  DaemonStatus s;
  s.state = QString::fromUtf8(state);
  s.deviceId = QStringLiteral("d0");
  s.deviceName = QStringLiteral("pc");
  s.meshIp = QStringLiteral("100.64.0.1");
  s.server = QStringLiteral("https://demo.marrowin.test");
  s.online = s.state == QLatin1String("connected");
  s.youAreOwner = mine;
  s.owner = mine ? QStringLiteral("PC\\ann") : QStringLiteral("PC\\bob");
  return s;
}

QQuickItem* findVisual(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findVisual(child, name)) return found;
  return nullptr;
}

// An item of the shown window by its objectName.
QQuickItem* shownItem(const QString& name) {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* q = qobject_cast<QQuickWindow*>(w))
      if (QQuickItem* found = findVisual(q->contentItem(), name)) return found;
  return nullptr;
}

using json = nlohmann::json;

json gamingUser(const char* id, const char* name, const char* display) {
  return {{"id", id}, {"username", name}, {"display_name", display}, {"avatar", id[1] - '0'}};
}

// A gaming world: me (u9) hosting a live room on this PC with two friends,
// a friend's room to join, game profiles and common games. `hostGone`: the
// room's host device was removed, so the server gives no name and no address.
void gamingWorld(FakeSessionRepository& repo, bool withRoom, bool hostGone = false) {
  repo.answer(QStringLiteral("me"),
              MeResult::fromJson({{"user", gamingUser("u9", "demo", "Demo")}}));
  auto cell = [](int rtt, const char* path) { return json{{"rtt_ms", rtt}, {"path", path}}; };
  // A game's colours come under "color", as the server sends them.
  const json game = {{"id", "cs2"},
                     {"name", "Counter-Strike 2"},
                     {"short_name", "CS2"},
                     {"abbr", "CS"},
                     {"color", {{"bg", "#1F2A44"}, {"fg", "#F5B041"}}}};
  json room = {
      {"id", "r1"},
      {"name", "Friday night LAN"},
      {"game", game},
      {"owner", gamingUser("u9", "demo", "Demo")},
      {"host",
       {{"device_id", "d0"}, {"device_name", "pc"}, {"user", gamingUser("u9", "demo", "Demo")}}},
      {"server_address", "100.64.0.1:27015"},
      {"lan_emulation", true},
      {"created_at", QDateTime::currentDateTimeUtc()
                         .addSecs(-(2 * 60 + 25) * 60)
                         .toString(Qt::ISODate)
                         .toStdString()},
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
  if (hostGone) {
    room["host"]["device_name"] = "";
    room["server_address"] = "";
  }
  const json theirs = {
      {"id", "rf"},
      {"name", "Minecraft survival"},
      {"game",
       {{"id", "mc"},
        {"name", "Minecraft"},
        {"short_name", "Minecraft"},
        {"abbr", "MC"},
        {"color", {{"bg", "#2E4A1F"}, {"fg", "#B8E986"}}}}},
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
                                  {"color", {{"bg", "#2E4A1F"}, {"fg", "#B8E986"}}},
                                  {"ports", {{{"proto", "tcp"}, {"from", 25565}, {"to", 25565}}}}});
  games << GameProfile::fromJson({{"id", "aoe"},
                                  {"name", "Age of Empires II"},
                                  {"short_name", "AoE II"},
                                  {"abbr", "AO"},
                                  {"color", {{"bg", "#4A2C14"}, {"fg", "#F3C98B"}}},
                                  {"lan_broadcast", true}});
  repo.answer(QStringLiteral("games"), games);
  repo.answer(QStringLiteral("commonGames"), QList<GameProfile>{games[0], games[1]});
}

// The devices pages' account over the shell's fixture: a dozen devices in
// every state, one of them this PC, and the detail of a shared NAS.
void answerDevicesAccount(FakeSessionRepository& r) {
  using nlohmann::json;
  r.answer(QStringLiteral("devices"), devices_fixture::devices());
  r.answer(QStringLiteral("me"),
           MeResult::fromJson({{"user", devices_fixture::user("u1", "me", "Me")}}));
  const json ports = json::array({{{"proto", "tcp"}, {"from", 22}, {"to", 22}},
                                  {{"proto", "tcp"}, {"from", 3389}, {"to", 3389}}});
  const json shares = json::array({{{"id", "s1"},
                                    {"kind", "device"},
                                    {"owner", devices_fixture::user("u1", "me")},
                                    {"recipient", devices_fixture::user("u2", "sam", "Sam")},
                                    {"status", "active"},
                                    {"ports", ports}},
                                   {{"id", "s2"},
                                    {"kind", "subnet"},
                                    {"owner", devices_fixture::user("u1", "me")},
                                    {"recipient", devices_fixture::user("u3", "rana", "Rana")},
                                    {"status", "pending"},
                                    {"lan", {{"ip", "192.168.1.5"}, {"name", "box"}}}},
                                   {{"id", "s3"},
                                    {"kind", "exit_node"},
                                    {"owner", devices_fixture::user("u1", "me")},
                                    {"recipient", devices_fixture::user("u3", "rana", "Rana")},
                                    {"status", "pending"}}});
  r.answerDevice(
      QStringLiteral("d-nas"),
      DeviceDetail::fromJson(
          {{"id", "d-nas"},
           {"name", "NAS Box"},
           {"fqdn", "nas-box.mesh.pruvel"},
           {"os", "linux"},
           {"kind", "server"},
           {"mesh_ip", "100.64.0.3"},
           {"online", true},
           {"connection", {{"type", "relay"}, {"relay_region", "fra"}, {"rtt_ms", 48}}},
           {"roles",
            {{"exit_node", true}, {"subnet_router", true}, {"routes", {"192.168.1.0/24"}}}},
           {"capabilities", {{"exit_node", true}, {"subnet_router", true}}},
           {"lan_device_count", 4},
           {"traffic_today", {{"rx_bytes", 2400000000LL}, {"tx_bytes", 310000000}}},
           {"shares", shares},
           {"lan_devices", json::array({{{"ip", "192.168.1.5"}, {"kind", "nas"}}})},
           {"exit_usage", json::array({{{"user", devices_fixture::user("u2", "sam", "Sam")},
                                        {"used_bytes", 1500000000},
                                        {"data_cap_bytes", 10000000000LL},
                                        {"active_now", true}}})}}));
  // An hour from the frozen "now" these scenes show, as the server gives it.
  r.answer(QStringLiteral("createAuthKey"),
           AuthKey::fromJson(
               {{"key", "mwk_3f9a1c7e52d04b88"},
                {"expires_at", devices_fixture::iso(devices_fixture::kNow.addSecs(3600))}}));
}

void settle() {
  if (!layoutcheck::settleShown())
    std::fprintf(stderr, "marrowin_shell_shots: the window did not settle\n");
}

// What is done with a settled scene's window: a picture taken, or the
// layout checked.
using Look = std::function<void(QQuickWindow&, AppController&)>;

bool shoot(const Scene& scene, bool dark, bool arabic, const Look& look) {
  auto prefs = std::make_shared<MemoryPreferencesStore>();
  prefs->values.insert("locale", arabic ? "ar" : "en");
  prefs->values.insert("theme", dark ? "dark" : "light");
  prefs->values.insert("sidebar_collapsed", scene.collapsed);
  prefs->values.insert("server_url", "https://demo.marrowin.test");
  ManualDelay delay;
  AppController::Seams seams;
  const Fixture fixture = scene.fixture;
  seams.repositories = [fixture, &scene](const QString& url, std::optional<QString> token) {
    auto r = std::make_shared<FakeSessionRepository>(normalizeServerUrl(url), token);
    shellfixture::answer(*r);
    if (fixture == Fixture::Devices) answerDevicesAccount(*r);
    if (fixture == Fixture::Social) socialfixture::answer(*r);
    if (fixture == Fixture::Gaming || fixture == Fixture::GamingNoRoom ||
        fixture == Fixture::GamingHostGone)
      gamingWorld(*r, fixture != Fixture::GamingNoRoom, fixture == Fixture::GamingHostGone);
    if (scene.server) scene.server(*r);
    return r;
  };
  seams.tokens = scene.signedIn ? std::make_shared<MemoryTokenStore>(QStringLiteral("token"))
                                : std::make_shared<MemoryTokenStore>();
  seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
  auto daemon = std::make_shared<FakeDaemonClient>();
  if (scene.daemon) scene.daemon(*daemon);
  seams.daemon = daemon;
  seams.localNodes = [] { return std::make_unique<MockLocalNode>(); };
  seams.delay = delay.function();
  seams.systemLocale = [] { return QLocale(QLocale::English); };
  seams.pollInterval = 0ms;
  const bool thisDevice = scene.thisDevice;
  const QString host = fixture == Fixture::Devices ? QStringLiteral("desk") : QStringLiteral("pc");
  seams.hostname = [thisDevice, host] {
    return thisDevice ? std::optional<QString>(host) : std::nullopt;
  };
  AppController controller(SettingsStore(prefs), std::move(seams));
  AppScope::install(&controller);

  bool shown = false;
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
      return false;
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
    settle();
    if (scene.actOn) {
      scene.actOn(view.rootObject());
      settle();
    }
    look(view, controller);
    shown = true;
  }
  delay.release();
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  const bool checking = argc > 1 && qstrcmp(argv[1], "--check") == 0;
  int first = checking ? 2 : 1;
  int part = 0;
  int parts = 1;
  if (checking && argc > 3 && qstrcmp(argv[2], "--part") == 0) {
    const QStringList kn = QString::fromLatin1(argv[3]).split(QLatin1Char('/'));
    part = kn.size() == 2 ? kn[0].toInt() - 1 : -1;
    parts = kn.size() == 2 ? kn[1].toInt() : 0;
    if (parts < 1 || part < 0 || part >= parts) {
      std::fprintf(stderr, "marrowin_shell_shots: --part takes K/N with 1 <= K <= N\n");
      return 2;
    }
    first = 4;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: marrowin_shell_shots [--check] <output folder> [prefix...]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[first]));
  QDir().mkpath(out.path());
  mw::ui::registerFonts();
  mw::ui::registerFontLicenses();
  Motion::instance()->setAnimationsAllowed(false);
  if (checking) qmlwarnings::watch();
  if (checking) a11ycheck::activate();

  auto nav = [] { return Navigator::instance(); };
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
       [&] { nav()->go(Dest::Gaming); },
       Fixture::Gaming},
      {"app_desktop_gaming_no_room",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Gaming); },
       Fixture::GamingNoRoom},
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
         nav()->go(Dest::Gaming);
         Navigator::instance()->open(RouteType::CreateRoomDialog);
       },
       Fixture::GamingNoRoom},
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
         nav()->go(Dest::Gaming);
         Navigator::instance()->open(RouteType::CreateRoomDialog);
       },
       Fixture::GamingNoRoom},
      {"app_desktop_invite",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         nav()->go(Dest::Gaming);
         Navigator::instance()->open(RouteType::InviteDialog, {{"roomId", "r1"}});
       },
       Fixture::Gaming},
      {"app_phone_gaming",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Gaming); },
       Fixture::Gaming},
      {"app_phone_room",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->openRoom("r1"); },
       Fixture::Gaming},
      {"app_desktop_gaming_host_gone",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Gaming); },
       Fixture::GamingHostGone},
      {"app_phone_room_host_gone",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->openRoom("r1"); },
       Fixture::GamingHostGone},
      {"app_desktop_share", {1280, 800}, true, false, true, [] { shareshots::openPage(); }},
      // Wide enough for the three steps side by side, the limits column too.
      {"app_desktop_share_wide", {1700, 1000}, true, false, true, [] { shareshots::openPage(); }},
      {"app_desktop_share_ports",
       {1280, 800},
       true,
       false,
       true,
       [] { shareshots::openPage(true, true); }},
      {"app_desktop_share_port_error",
       {1280, 800},
       true,
       false,
       true,
       [] { shareshots::openPortDialogWithError(); }},
      {"app_phone", {430, 900}, true, false, true, {}},
      {"app_phone_share", {430, 900}, true, false, true, [] { shareshots::openSheet(); }},
      {"app_phone_share_lan",
       {430, 900},
       true,
       false,
       true,
       [] { shareshots::openSheetPicker("pickLan"); }},
      {"app_phone_share_cap",
       {430, 900},
       true,
       false,
       true,
       [] { shareshots::openSheetPicker("pickCap"); }},
      {"app_phone_page", {430, 900}, true, false, true, [&] { nav()->go(Dest::Dns); }},
      {"app_phone_notifications",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->openNotifications(); }},
      {"app_desktop_notifications",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->openNotifications(); }},
      // Nothing to show: the panel is as wide as its note.
      {"app_desktop_notifications_empty",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->openNotifications(); },
       Fixture::Shell,
       true,
       [](FakeSessionRepository& r) {
         r.answer(QStringLiteral("notifications"),
                  NotificationsResult::fromJson({{"notifications", json::array()}, {"unread", 0}}));
       }},
      {"app_desktop_friends",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Friends); },
       Fixture::Social},
      {"app_desktop_add_friend",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         nav()->go(Dest::Friends);
         Navigator::instance()->open(RouteType::AddFriendDialog);
       },
       Fixture::Social},
      {"app_desktop_which_device",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         nav()->go(Dest::Friends);
         Navigator::instance()->open(RouteType::ShareDevicePicker);
       },
       Fixture::Social},
      {"app_desktop_shares",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Shares); },
       Fixture::Social},
      {"app_desktop_dns",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Dns); },
       Fixture::Social},
      {"app_phone_home", {430, 900}, true, false, true, {}, Fixture::Social},
      {"app_phone_home_off",
       {430, 900},
       true,
       false,
       true,
       [&] { mwtest::await(AppScope::installed()->store()->local().setConnected(false)); },
       Fixture::Social},
      {"app_phone_friends",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Friends); },
       Fixture::Social},
      {"app_phone_shares",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Shares); },
       Fixture::Social},
      {"app_phone_dns",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->go(Dest::Dns); },
       Fixture::Social},
  };
  // The devices pages over their own account.
  auto open = [](RouteType type, QVariantMap args = {}) {
    Navigator::instance()->open(type, args);
  };
  const Scene devicesScenes[] = {
      {"devices_desktop",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->openDevice(QStringLiteral("d-nas")); },
       Fixture::Devices},
      {"devices_desktop_this",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->openDevice(QStringLiteral("d-desk")); },
       Fixture::Devices},
      {"devices_desktop_narrow", {1000, 800}, true, false, true, {}, Fixture::Devices},
      // A long name beside a wide connection chip: the name elides.
      {"devices_desktop_long_name",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->openDevice(QStringLiteral("d-long")); },
       Fixture::Devices,
       true,
       [](FakeSessionRepository& r) {
         QList<Device> list = devices_fixture::devices();
         list.append(Device::fromJson(
             {{"id", "d-long"},
              {"name", "basement-media-server-with-the-very-long-name-nobody-shortened"},
              {"fqdn", "basement-media-server-with-the-very-long-name.mesh.pruvel"},
              {"os", "linux"},
              {"kind", "server"},
              {"mesh_ip", "100.64.0.10"},
              {"online", true},
              {"connection",
               {{"type", "relay"},
                {"relay_region", "fra"},
                {"relay_name", "frankfurt-relay-3"},
                {"rtt_ms", 148}}}}));
         r.answer(QStringLiteral("devices"), list);
       }},
      // Forty-character names in the fixed slots of the mesh map: each label
      // elides before it reaches a neighbour.
      {"devices_desktop_long_names_mesh",
       {1280, 800},
       true,
       false,
       true,
       [&] { nav()->openDevice(QStringLiteral("d-laptop")); },
       Fixture::Devices,
       true,
       [](FakeSessionRepository& r) {
         // This PC (found by its host name) and five peers whose names are
         // forty characters long.
         const char* ids[] = {"d-desk", "d-laptop", "d-nas", "d-phone", "d-tv", "d-ipad"};
         QList<Device> list;
         int i = 0;
         for (const char* id : ids) {
           const bool self = i == 0;
           const std::string name =
               self ? "desk"
                    : (std::string(id + 2) + "-conference-room-media-display-unit-four")
                          .substr(0, 40);
           list.append(Device::fromJson(
               {{"id", id},
                {"name", name},
                {"fqdn", name + ".mesh.pruvel"},
                {"os", "linux"},
                {"kind", "server"},
                {"mesh_ip", "100.64.0." + std::to_string(i + 1)},
                {"online", i != 3},
                {"connection",
                 self ? nlohmann::json{{"type", "self"}}
                 : i == 2
                     ? nlohmann::json{{"type", "relay"}, {"relay_region", "fra"}, {"rtt_ms", 148}}
                     : nlohmann::json{{"type", "direct"}, {"rtt_ms", 10 + i}}}}));
           ++i;
         }
         r.answer(QStringLiteral("devices"), list);
       }},
      {"devices_search_empty",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         // Typed into the field, so the picture shows what was searched.
         QQuickItem* field = shownItem(QStringLiteral("deviceSearch"));
         if (!field) {
           std::fprintf(stderr, "marrowin_shell_shots: no device search\n");
           return;
         }
         field->setProperty("text", QStringLiteral("zzz"));
         QMetaObject::invokeMethod(field, "edited", Q_ARG(QString, QStringLiteral("zzz")));
       },
       Fixture::Devices},
      {"devices_rename",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         open(RouteType::RenameDeviceDialog, {{QStringLiteral("name"), "NAS Box"}});
       },
       Fixture::Devices},
      {"devices_add",
       {1280, 800},
       true,
       false,
       true,
       [&] { open(RouteType::AddDeviceDialog); },
       Fixture::Devices},
      {"devices_add_key",
       {1280, 800},
       true,
       false,
       true,
       [&] {
         open(RouteType::AddDeviceDialog);
         settle();
         QQuickItem* d = shownItem(QStringLiteral("addDeviceDialog"));
         auto* m = d ? d->property("model").value<AddDeviceModel*>() : nullptr;
         if (m)
           m->create();
         else
           std::fprintf(stderr, "marrowin_shell_shots: no add-device dialog\n");
       },
       Fixture::Devices},
      {"devices_phone_nas",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->openDevice(QStringLiteral("d-nas")); },
       Fixture::Devices},
      {"devices_phone_this",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->openDevice(QStringLiteral("d-desk")); },
       Fixture::Devices},
      {"devices_phone_other",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->openDevice(QStringLiteral("d-ipad")); },
       Fixture::Devices},
      // The More menu open over the page.
      {"devices_phone_menu",
       {430, 900},
       true,
       false,
       true,
       [&] { nav()->openDevice(QStringLiteral("d-nas")); },
       Fixture::Devices,
       true,
       {},
       {},
       [](QQuickItem* root) {
         if (QQuickItem* more = itemNamed(root, "moreButton"))
           QMetaObject::invokeMethod(more, "tapped");
         else
           std::fprintf(stderr, "marrowin_shell_shots: no More button\n");
       }},
  };
  const auto settings = [&] { nav()->go(Dest::Settings); };
  const auto licenses = [&] {
    nav()->go(Dest::Settings);
    Navigator::instance()->open(RouteType::LicensePage);
  };
  const auto scrollToThisPc = [](QQuickItem* root) {
    QQuickItem* card = itemNamed(root, "thisPcCard");
    QQuickItem* scroller = itemNamed(root, "settingsScroller");
    if (!card || !scroller) return;
    const QPointF at = card->mapToItem(scroller, QPointF(0, 0));
    scroller->setProperty("contentY", scroller->property("contentY").toDouble() + at.y() - 24);
  };
  const auto withDaemon = [&](const char* name, std::function<void(FakeDaemonClient&)> d) {
    Scene s{name, {1280, 800}, true, false, true, settings};
    s.daemon = std::move(d);
    s.actOn = scrollToThisPc;
    return s;
  };
  // The confirmation that "Remove this PC" asks for.
  Scene removeConfirm = withDaemon("app_this_pc_remove_confirm",
                                   [](FakeDaemonClient& d) { d.current = pcStatus("connected"); });
  removeConfirm.actOn = [scrollToThisPc](QQuickItem* root) {
    scrollToThisPc(root);
    if (QQuickItem* button = itemNamed(root, "thisPcRemove"))
      QMetaObject::invokeMethod(button, "tapped");
  };
  // The end of the licences page: the toolkit's entry, in the app's language.
  Scene licensesEnd{"app_licenses_phone_end", {430, 900}, true, false, true, licenses};
  licensesEnd.actOn = [](QQuickItem* root) {
    QQuickItem* page = itemNamed(root, "licensePage");
    QQuickItem* body = page ? itemNamed(page, "pageBody") : nullptr;
    if (!body) return;
    const double end =
        body->property("contentHeight").toDouble() - body->property("height").toDouble();
    body->setProperty("contentY", end);
  };
  Scene login{"app_login", {430, 900}, true, false, true, {}};
  login.signedIn = false;
  Scene loginCreate = login;
  loginCreate.name = "app_login_create_setup";
  loginCreate.server = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"name", "Marrowin"},
                                                           {"version", "1.4.0"},
                                                           {"registration", "open"},
                                                           {"setup_required", true}}));
  };
  loginCreate.actOn = [](QQuickItem* root) {
    if (auto* m = loginModel(root)) m->setCreateMode(true);
  };
  Scene loginError = login;
  loginError.name = "app_login_error";
  loginError.server = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("login"),
               ApiException(QStringLiteral("forbidden"), QStringLiteral("Bad login"), 403));
  };
  loginError.actOn = [](QQuickItem* root) {
    auto* m = loginModel(root);
    if (!m) return;
    m->setLogin(QStringLiteral("ann"));
    m->setPassword(QStringLiteral("secret"));
    m->submit();
  };
  // A server whose certificate this PC does not trust: the check's line and
  // the sign-in's banner both say why.
  Scene loginCertificate = login;
  loginCertificate.name = "app_login_certificate";
  loginCertificate.server = [](FakeSessionRepository& r) {
    const ApiException refused(QStringLiteral("certificate_unknown_issuer"), QString());
    r.failWith(QStringLiteral("info"), refused);
    r.failWith(QStringLiteral("login"), refused);
  };
  loginCertificate.actOn = [](QQuickItem* root) {
    auto* m = loginModel(root);
    if (!m) return;
    m->check();
    m->setLogin(QStringLiteral("ann"));
    m->setPassword(QStringLiteral("secret"));
    m->submit();
  };
  Scene loginHttp = login;
  loginHttp.name = "app_login_http";
  loginHttp.size = {1280, 800};
  loginHttp.actOn = [](QQuickItem* root) {
    auto* m = loginModel(root);
    QQuickItem* field = itemNamed(root, "serverField");
    if (!m || !field) return;
    field->setProperty("text", QStringLiteral("http://192.168.1.20:8080"));
    m->setServer(QStringLiteral("http://192.168.1.20:8080"));
  };
  // The exit nodes page in per-app mode with two rules, one through a
  // friend's exit; in the second desktop scene the default route's options
  // are open instead of the first rule's.
  const auto exitNodes = [&] {
    LocalNode& local = AppScope::installed()->store()->local();
    const AppInfo first = MockLocalNode::catalogue().at(0);
    const AppInfo second = MockLocalNode::catalogue().at(1);
    mwtest::await(local.addApp(first));
    mwtest::await(local.addApp(second));
    mwtest::await(local.setAppRoute(second.id, AppRoute::via(QStringLiteral("vps"))));
    nav()->go(Dest::ExitNodes);
  };
  const auto exitServer = [](FakeSessionRepository& r) {
    using exitfx::exitJson;
    r.answer(QStringLiteral("exitNodes"),
             exitfx::nodes(
                 json::array({exitJson("nas", true, true, 14), exitJson("old", true, false, 5)}),
                 json::array({exitJson("vps", false, true, 38, "relay")})));
  };
  const auto exitScene = [&](const char* name, QSize size) {
    Scene s{name, size, true, false, true, exitNodes, Fixture::Social};
    s.server = exitServer;
    return s;
  };
  // The model of the page that shows, to act on it as a tap would.
  const auto pageModel = [](QQuickItem* root, const char* page) -> QObject* {
    QQuickItem* item = itemNamed(root, page);
    QObject* model = item ? item->property("model").value<QObject*>() : nullptr;
    if (!model) std::fprintf(stderr, "marrowin_shell_shots: no %s\n", page);
    return model;
  };
  Scene exitDefault = exitScene("app_desktop_exit_default", {1280, 1000});
  exitDefault.actOn = [&](QQuickItem* root) {
    if (QObject* m = pageModel(root, "DesktopExitScreen"))
      QMetaObject::invokeMethod(m, "toggleDefault");
  };
  Scene exitAddApp = exitScene("app_desktop_exit_add_app", {1280, 800});
  exitAddApp.actOn = [&](QQuickItem* root) {
    if (QObject* m = pageModel(root, "DesktopExitScreen"))
      QMetaObject::invokeMethod(m, "addApp", Q_ARG(bool, true));
  };
  Scene exitApps = exitScene("app_phone_exit_apps", {430, 900});
  exitApps.act = [&] {
    exitNodes();
    nav()->openPerApp();
  };
  Scene exitRoute = exitApps;
  exitRoute.name = "app_phone_exit_route";
  exitRoute.actOn = [&](QQuickItem* root) {
    const QString app = MockLocalNode::catalogue().at(1).id;
    if (QObject* m = pageModel(root, "MobileExitAppsScreen"))
      QMetaObject::invokeMethod(m, "chooseRoute", Q_ARG(QString, app));
  };
  // The dialogs the settings and DNS pages open, through their buttons.
  Scene editName{"app_settings_edit_name", {1280, 800}, true, false, true, settings};
  editName.server = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("me"), MeResult::fromJson({{"user",
                                                        {{"id", "u1"},
                                                         {"username", "alice"},
                                                         {"display_name", "Alice Martin"},
                                                         {"email", "alice@example.com"},
                                                         {"role", "owner"}}}}));
  };
  editName.actOn = [](QQuickItem* root) {
    if (QQuickItem* button = itemNamed(root, "editName"))
      QMetaObject::invokeMethod(button, "tapped");
  };
  const auto dnsDialog = [&](const char* name, const char* opener) {
    Scene s{name, {1280, 800}, true, false, true, [&] { nav()->go(Dest::Dns); }, Fixture::Social};
    s.actOn = [&, opener](QQuickItem* root) {
      if (QObject* m = pageModel(root, "DnsScreen")) QMetaObject::invokeMethod(m, opener);
    };
    return s;
  };
  // A refused save: the dialog stays with what was typed and says why.
  Scene dnsEditError = dnsDialog("app_desktop_dns_edit_error", "edit");
  dnsEditError.server = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("setDns"),
               ApiException(QStringLiteral("invalid"),
                            QStringLiteral("Nameservers must be IP addresses.")));
  };
  const auto openEdit = dnsEditError.actOn;
  dnsEditError.actOn = [openEdit](QQuickItem* root) {
    openEdit(root);
    settle();
    QQuickItem* dialog = shownItem(QStringLiteral("editDnsDialog"));
    QObject* form = dialog ? dialog->property("model").value<QObject*>() : nullptr;
    if (!form) {
      std::fprintf(stderr, "marrowin_shell_shots: no DNS dialog\n");
      return;
    }
    form->setProperty("nameservers", QStringLiteral("1.1.1.1, dns.example"));
    QMetaObject::invokeMethod(form, "save");
  };
  // The example area's page where the desktop shell shows a destination's
  // screen: the example has no destination of its own.
  Scene example{"example_desktop", {1280, 800}, true, false, true, {}};
  example.actOn = [](QQuickItem* root) {
    QQuickItem* content = itemNamed(root, "shellContent");
    QQuickItem* loader = nullptr;
    for (QQuickItem* child : content ? content->childItems() : QList<QQuickItem*>())
      if (child->inherits("QQuickLoader")) loader = child;
    if (!loader) {
      std::fprintf(stderr, "marrowin_shell_shots: no shell content\n");
      return;
    }
    loader->setProperty("screen", -1);  // none of the registered screens
    loader->setProperty(
        "source", QUrl(QStringLiteral("qrc:/qt/qml/Marrowin/Features/Example/ExamplePage.qml")));
  };
  const Scene ownScenes[] = {
      example,
      editName,
      dnsDialog("app_desktop_dns_edit", "edit"),
      dnsEditError,
      dnsDialog("app_desktop_dns_pick_friend", "share"),
      login,
      loginCreate,
      loginError,
      loginCertificate,
      loginHttp,
      exitScene("app_desktop_exit", {1280, 800}),
      exitDefault,
      exitAddApp,
      exitScene("app_phone_exit", {430, 900}),
      exitApps,
      exitRoute,
      {"app_settings_desktop", {1280, 800}, true, false, true, settings},
      {"app_settings_phone", {430, 900}, true, false, true, settings},
      {"app_licenses_desktop", {1280, 800}, true, false, true, licenses},
      {"app_licenses_phone", {430, 900}, true, false, true, licenses},
      licensesEnd,
      withDaemon("app_this_pc_off", [](FakeDaemonClient& d) { d.running = false; }),
      withDaemon("app_this_pc_needs_login",
                 [](FakeDaemonClient& d) { d.current = DaemonStatus{}; }),
      withDaemon("app_this_pc_stopped",
                 [](FakeDaemonClient& d) { d.current = pcStatus("stopped"); }),
      withDaemon("app_this_pc_pending",
                 [](FakeDaemonClient& d) { d.current = pcStatus("pending_approval"); }),
      withDaemon("app_this_pc_connected",
                 [](FakeDaemonClient& d) { d.current = pcStatus("connected"); }),
      withDaemon("app_this_pc_error", [](FakeDaemonClient& d) { d.current = pcStatus("error"); }),
      withDaemon("app_this_pc_other_owner",
                 [](FakeDaemonClient& d) { d.current = pcStatus("connected", false); }),
      removeConfirm,
  };
  std::vector<Scene> all(std::begin(scenes), std::end(scenes));
  all.insert(all.end(), std::begin(devicesScenes), std::end(devicesScenes));
  all.insert(all.end(), std::begin(ownScenes), std::end(ownScenes));
  // Further arguments keep only the scenes whose names start with one of them.
  QStringList only;
  for (int i = first + 1; i < argc; ++i) only << QString::fromLocal8Bit(argv[i]);
  const auto wanted = [&only](const char* name) {
    if (only.isEmpty()) return true;
    for (const QString& prefix : only)
      if (QString::fromLatin1(name).startsWith(prefix)) return true;
    return false;
  };
  int failures = 0;
  int checked = 0;
  const auto fileOf = [](const Scene& scene, bool dark, bool arabic) {
    return QStringLiteral("%1_%2_%3.png")
        .arg(QLatin1String(scene.name), dark ? "dark" : "light", arabic ? "ar" : "en");
  };
  // The layout of the settled window, and its picture when it fails.
  const auto checkWindow = [&](QQuickWindow& window, const QString& file) {
    ++checked;
    const QList<layoutcheck::Fault> faults = layoutcheck::check(&window);
    const QList<a11ycheck::Fault> unread = a11ycheck::check(&window);
    const QList<presscheck::Fault> taps = presscheck::check(&window);
    // One picture of the window: what the contrast check reads, and what is
    // saved when a check fails.
    const QImage frame = window.grabWindow();
    const QList<contrastcheck::Fault> pale = contrastcheck::check(&window, frame);
    // What QML printed while the scene was made counts as a fault too.
    const QStringList warnings = qmlwarnings::take();
    if (faults.isEmpty() && unread.isEmpty() && taps.isEmpty() && pale.isEmpty() &&
        warnings.isEmpty())
      return;
    ++failures;
    if (!taps.isEmpty())
      std::fprintf(stderr, "%s: %lld tap faults\n%s\n", qPrintable(file),
                   static_cast<long long>(taps.size()), qPrintable(presscheck::describe(taps)));
    if (!pale.isEmpty())
      std::fprintf(stderr, "%s: %lld contrast faults\n%s\n", qPrintable(file),
                   static_cast<long long>(pale.size()), qPrintable(contrastcheck::describe(pale)));
    for (const QString& warning : warnings)
      std::fprintf(stderr, "%s: QML warning: %s\n", qPrintable(file), qPrintable(warning));
    if (!unread.isEmpty())
      std::fprintf(stderr, "%s: %lld accessibility faults\n%s\n", qPrintable(file),
                   static_cast<long long>(unread.size()), qPrintable(a11ycheck::describe(unread)));
    if (faults.isEmpty() && pale.isEmpty()) return;
    if (!faults.isEmpty())
      std::fprintf(stderr, "%s: %lld layout faults\n%s\n", qPrintable(file),
                   static_cast<long long>(faults.size()),
                   qPrintable(layoutcheck::describe(faults)));
    if (frame.save(out.filePath(file)))
      std::fprintf(stderr, "  picture saved to %s\n", qPrintable(out.filePath(file)));
  };
  const auto checkKeys = [&](const QList<focuscheck::Fault>& faults, const QString& file) {
    if (faults.isEmpty()) return;
    ++failures;
    std::fprintf(stderr, "%s: %lld keyboard faults\n%s\n", qPrintable(file),
                 static_cast<long long>(faults.size()), qPrintable(focuscheck::describe(faults)));
  };
  for (size_t index = 0; index < all.size(); ++index) {
    const Scene& scene = all[index];
    if (!wanted(scene.name) || static_cast<int>(index % parts) != part) continue;
    if (scene.fixture == Fixture::Devices) MwFormat::instance()->setNow(devices_fixture::kNow);
    for (bool arabic : {false, true}) {
      if (checking) {
        // A theme changes colours, not places: one start checks both.
        // The keys change the scene (Escape closes the layer), so they
        // come last, once per language; Enter runs a form's action, so it
        // gets a start of its own.
        bool form = false;
        const Look look = [&](QQuickWindow& window, AppController& controller) {
          checkWindow(window, fileOf(scene, true, arabic));
          controller.setThemeMode(ThemeMode::light);
          settle();
          checkWindow(window, fileOf(scene, false, arabic));
          form = focuscheck::isForm(&window);
          checkKeys(focuscheck::check(&window), fileOf(scene, false, arabic));
          // The next scene starts as a pointer user sees it, without rings.
          FocusHighlight::instance()->reset();
        };
        if (!shoot(scene, true, arabic, look)) {
          std::fprintf(stderr, "marrowin_shell_shots: %s did not load\n", scene.name);
          ++failures;
        }
        const Look enter = [&](QQuickWindow& window, AppController&) {
          checkKeys(focuscheck::checkEnter(&window), fileOf(scene, true, arabic));
        };
        if (form && !shoot(scene, true, arabic, enter)) ++failures;
        continue;
      }
      for (bool dark : {true, false}) {
        const QString file = fileOf(scene, dark, arabic);
        bool saved = false;
        const Look look = [&](QQuickWindow& window, AppController&) {
          saved = window.grabWindow().save(out.filePath(file));
        };
        if (!shoot(scene, dark, arabic, look) || !saved) {
          std::fprintf(stderr, "marrowin_shell_shots: %s failed\n", qPrintable(file));
          ++failures;
        }
        ++checked;
      }
    }
  }
  if (checked == 0) {
    std::fprintf(stderr, "marrowin_shell_shots: no scene matches\n");
    return 1;
  }
  if (checking)
    std::printf("%d of %d scenes pass the layout, contrast and accessibility checks\n",
                checked - failures, checked);
  return failures == 0 ? 0 : 1;
}
