// The gaming pages' scenes of the review shots, over a gaming account with
// or without a live room of mine, or with the room's host device gone: the
// page on both shells, the room page, and the create and invite dialogs.
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "core/models/friend.h"
#include "core/models/game_profile.h"
#include "core/models/me_result.h"
#include "core/models/room.h"
#include "core/navigation/navigator.h"
#include "features/gaming/create_room_dialog_model.h"
#include "features/gaming/desktop_gaming_screen_model.h"
#include "records/friend_json.h"
#include "records/friend_playing_json.h"
#include "shot_scene.h"

namespace shots {

namespace {

using json = nlohmann::json;

// The avatar number comes from the second character of the id: "u9" gives '9' - '0' = 9 and "u0"
// gives 0. An id passed here therefore needs a digit in that place.
json gamingUser(const char* id, const char* name, const char* display) {
  return {{"id", id}, {"username", name}, {"display_name", display}, {"avatar", id[1] - '0'}};
}

// A gaming world: me (u9) hosting a live room on this PC with two friends,
// a friend's room to join, game profiles and common games. `hostGone`: the
// room's host device was removed, so the server gives no name and no address.
void gamingWorld(FakeSessionRepository& repo, bool withRoom, bool hostGone = false) {
  // The answers are stored under the name of the repository call that will ask for them. The id u9
  // given here is repeated as the owner, the host's user and the first member of the room below,
  // and these have to change together for the room to stay this account's own.
  repo.answer(QStringLiteral("me"),
              MeResult::fromJson({{"user", gamingUser("u9", "demo", "Demo")}}));
  // One measured pair of the ping matrix. The diagonal, a member against itself, holds null
  // instead of a cell.
  auto cell = [](int rtt, const char* path) { return json{{"rtt_ms", rtt}, {"path", path}}; };
  // A game's colours come under "color", as the server sends them.
  const json game = {{"id", "cs2"},
                     {"name", "Counter-Strike 2"},
                     {"short_name", "CS2"},
                     {"abbr", "CS"},
                     {"color", {{"bg", "#1F2A44"}, {"fg", "#F5B041"}}}};
  // The rows and columns of the ping matrix follow the order of user_ids, so row 0, column 2 is u9
  // to u1: 64 ms by relay, mirrored in row 2, column 0. The best host agrees with these figures:
  // Mira's slowest link is max(18, 22) = 22 ms, while the other two members each have the 64 ms
  // link. The creation time is counted back from now by (2 * 60 + 25) * 60 = 8700 seconds, so the
  // room is 2 h 25 min old on whatever day the scene runs.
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
  // The host's device_id and user stay in place; the name and the address are cleared together, as
  // the two things that came from the device.
  if (hostGone) {
    room["host"]["device_name"] = "";
    room["server_address"] = "";
  }
  // This room goes out in each world, with or without a room of mine. Its id "rf" is the one
  // Tarek's playing record names below.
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
  // json::array states the list outright. A single object in plain braces can be taken for the
  // object itself instead of a list of one, depending on the compiler.
  repo.answer(QStringLiteral("rooms"),
              Rooms::fromJson({{"mine", withRoom ? json::array({room}) : json::array()},
                               {"friends", json::array({theirs})}}));
  QList<Friend> friends;
  // Mira's record names room r1 and its three members even when withRoom is false; what changes
  // then is that she no longer counts as being in my room.
  friends << Friend::fromJson(FriendJson{}
                                  .user(gamingUser("u0", "friend0", "Mira"))
                                  .online()
                                  .playing(FriendPlayingJson{}
                                               .gameName("Counter-Strike 2")
                                               .roomId("r1")
                                               .members(3)
                                               .joinable()
                                               .inMyRoom(withRoom)));
  friends << Friend::fromJson(FriendJson{}
                                  .user(gamingUser("u1", "friend1", "Tarek"))
                                  .online()
                                  .playing(FriendPlayingJson{}
                                               .gameName("Minecraft: Java Edition")
                                               .roomId("rf")
                                               .members(1)
                                               .joinable()
                                               .inMyRoom(false)));
  friends << Friend::fromJson(FriendJson{}.user(gamingUser("u2", "friend2", "Lena")).online(false));
  repo.answer(QStringLiteral("friends"), friends);
  QList<GameProfile> games;
  // A copy, because the game object is const and is already part of the room without ports. The
  // room's address uses 27015, the first port of the range added here.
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
  // The common games are picked by position, so a profile inserted before the first two would
  // change which games are common.
  repo.answer(QStringLiteral("commonGames"), QList<GameProfile>{games[0], games[1]});
}

// Room and HostGone both include my live room; HostGone also clears its host device's details.
// NoRoom leaves the list of my rooms empty.
enum class World { Room, NoRoom, HostGone };

// Turns a world into the two flags of gamingWorld: HostGone becomes (true, true), NoRoom becomes
// (false, false). The account function runs after this call has returned, so it holds the world by
// value.
Scene gamingScene(const char* name, QSize size, std::function<void()> act, World world) {
  return {.name = name,
          .size = size,
          .act = std::move(act),
          .account = [world](FakeSessionRepository& r) {
            gamingWorld(r, world != World::NoRoom, world == World::HostGone);
          }};
}

void openGaming() {
  // The readiness card's "Last checked" time stays the same from run to run.
  DesktopGamingScreenModel::setClock(
      [] { return QDateTime(QDate(2026, 12, 17), QTime(20, 45, 12)); });
  Navigator::instance()->go(Dest::Gaming);
}

// The id has to be that of the room of mine in gamingWorld, so this goes with a world that has the
// room.
void openRoom() {
  Navigator::instance()->openRoom("r1");
}

// The create dialog over the page, with `scanner` finding the installed games.
std::function<void()> openCreateRoom(CreateRoomDialogModel::Scanner scanner) {
  // The scanner is copied into the returned function, which outlives this call. It is installed
  // before the dialog opens, so that it is in place when the dialog's model is made, and the
  // dialog opens last so that it lies over the page.
  return [scanner] {
    CreateRoomDialogModel::setDefaultScanner(scanner);
    openGaming();
    Navigator::instance()->open(RouteType::CreateRoomDialog);
  };
}

}  // namespace

// Each scene pairs a window size with an action and a world: 1280 by 800 for the desktop names,
// 430 by 900 for the phone names. The create dialog is shown over the world without a room, the
// invite dialog over the one that has r1 to invite to.
Scenes gamingScenes() {
  return {
      gamingScene("app_desktop_gaming", {1280, 800}, openGaming, World::Room),
      gamingScene("app_desktop_gaming_no_room", {1280, 800}, openGaming, World::NoRoom),
      gamingScene("app_desktop_create_room_scanning", {1280, 800},
                  openCreateRoom([]() -> QCoro::Task<QList<InstalledGame>> {
                    // An hour's sleep keeps the scan unfinished while the picture is taken. The
                    // lambda captures nothing, which matters for a coroutine: captures are read
                    // through the closure object, and that would have to live through the whole
                    // sleep.
                    co_await QCoro::sleepFor(std::chrono::hours(1));
                    co_return {};
                  }),
                  World::NoRoom),
      gamingScene("app_desktop_create_room", {1280, 800},
                  openCreateRoom([]() -> QCoro::Task<QList<InstalledGame>> {
                    // Two kinds of result: the first carries the id cs2, which is also in the
                    // games answer, and the second has no id but the path of its program.
                    co_return QList<InstalledGame>{
                        InstalledGame("Counter-Strike 2", "steam", QStringLiteral("cs2")),
                        InstalledGame("Star Rush", "epic", std::nullopt,
                                      QStringLiteral("C:/Games/rush.exe"))};
                  }),
                  World::NoRoom),
      gamingScene(
          "app_desktop_invite", {1280, 800},
          [] {
            // The page goes first and the dialog over it, with the room's id as the route's
            // argument.
            openGaming();
            Navigator::instance()->open(RouteType::InviteDialog, {{"roomId", "r1"}});
          },
          World::Room),
      gamingScene("app_phone_gaming", {430, 900}, openGaming, World::Room),
      gamingScene("app_phone_room", {430, 900}, openRoom, World::Room),
      gamingScene("app_desktop_gaming_host_gone", {1280, 800}, openGaming, World::HostGone),
      gamingScene("app_phone_room_host_gone", {430, 900}, openRoom, World::HostGone),
  };
}

}  // namespace shots
