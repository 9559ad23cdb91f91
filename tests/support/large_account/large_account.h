#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <string>

// A large synthetic account: the bodies the control server would send for
// its devices, device details, friends, rooms and notifications. Every
// record carries the fields a real one does, so reading it costs what a
// real account costs.
namespace mw::large_account {

inline constexpr int kDevices = 1000;
inline constexpr int kSocial = 200;

// When the online devices were last seen, unless an account says otherwise.
inline constexpr const char* kSeenAt = "2024-05-01T08:00:00.123Z";

// User, device ("dev-00042"), device detail and room number i; an online
// device was last seen at `seenAt`. A `moved` round above 0 moves what every
// device shows (see AccountSize::moved).
nlohmann::json user(int i);
nlohmann::json device(int i, const char* seenAt = kSeenAt, int moved = 0);
nlohmann::json detail(int i, const char* seenAt = kSeenAt, int moved = 0);
nlohmann::json room(int i);

struct AccountSize {
  int devices = kDevices;
  // Details of devices 0, detailStep, 2 x detailStep, ...
  int details = kDevices;
  int detailStep = 1;
  int friends = kSocial;
  int rooms = kSocial;
  // Every other room is a friend's instead of one of mine.
  bool friendsRooms = false;
  int notifications = kSocial;
  // A real server sees its online devices anew at every refresh: two
  // accounts that differ here differ as two refreshes do.
  const char* seenAt = kSeenAt;
  // Above 0, the round of a server whose every device moves between two
  // refreshes, as pings and paths do: each round shifts every ping by 1 ms,
  // turns a third of the devices from direct to relay or back, and the
  // offline devices (then of connection type offline) were last seen a day
  // earlier. Two accounts of different rounds differ in every device's row.
  int moved = 0;
};

struct Account {
  std::string devices;
  std::map<QString, std::string> details;  // by device id
  std::string friends;
  std::string rooms;
  std::string notifications;
  std::size_t bytes = 0;
};

Account makeAccount(const AccountSize& size = {});

// The account a 30 s refresh brings: every device, the details the app keeps
// open (one in seven, 50 in all), friends' rooms and a long notification list.
inline constexpr AccountSize kRefreshSize{
    .details = 50, .detailStep = 7, .rooms = 100, .friendsRooms = true, .notifications = 500};

}  // namespace mw::large_account
