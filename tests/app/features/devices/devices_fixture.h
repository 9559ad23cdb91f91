/*
 * Builds a fixed set of nine devices and a started store over a fake repository, so that tests can
 * draw them without a network. Times are offsets from one constant instant, written into JSON
 * records and then parsed into Device models. The usual path runs from devices() through
 * repoWith(), which sets the repository's answers, to makeStore(), which starts a store on that
 * repository.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

#include "core/local/mock_local_node.h"
#include "core/models/device.h"
#include "core/state/pruvel_store.h"
#include "qt_test_support.h"
#include "records/device_json.h"
#include "records/user_json.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"

// An account of devices in every state the devices pages draw, for the
// view-model tests, the page tests and the review shots. "desk" is this PC.
// The addresses run as long as a mesh address gets ("100.101.255.254").
namespace devices_fixture {

// No zone is given, so this is noon in the machine's local time. Ages and expiries below only make
// sense against this instant; code that reads the real clock would see them drift.
inline const QDateTime kNow = QDateTime(QDate(2026, 3, 10), QTime(12, 0));

// Texts without their direction isolates, as a reader sees them.
inline QString plain(QString text) {
  // These four code points are the three isolate openers and the one that closes them. The text is
  // taken by value, so the caller's string keeps its marks.
  for (char16_t c : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(c));
  return text;
}

inline std::string iso(const QDateTime& t) {
  // Converting to UTC first makes the text end in "Z". A local time would be written without any
  // offset, and its zone would be lost.
  return t.toUTC().toString(Qt::ISODate).toStdString();
}

inline UserJson user(const char* id, const char* username, const char* display = "") {
  return UserJson{}.id(id).username(username).displayName(display).avatar(3);
}

inline QList<DeviceJson> deviceRecords() {
  // Against noon on 10 March these give 10:00 the same day, 18:00 on 30 March and noon on 9 March.
  // The six spare hours keep the expiry at 20 whole days ahead even if a daylight-saving change
  // takes an hour out of the span.
  const std::string seen = iso(kNow.addSecs(-2 * 3600));
  const std::string soon = iso(kNow.addDays(20).addSecs(6 * 3600));
  const std::string past = iso(kNow.addDays(-1));
  // The gaps are part of the data: the TV and the iPad have no connection set, while the phone
  // states "offline" outright, and work-pc is relayed without a round-trip time. The NAS is online
  // although its key expiry has passed, and its fqdn has mixed case. Only new-box is set as not
  // approved.
  QList<DeviceJson> rows = {
      DeviceJson{}
          .id("d-desk")
          .name("desk")
          .fqdn("desk.mesh.pruvel")
          .os("windows")
          .osVersion("Windows 11")
          .kind("desktop")
          .meshIp("100.101.0.2")
          .online()
          .connection(ConnectionJson("self"))
          .alwaysOn()
          .exitNodeCapable(),
      DeviceJson{}
          .id("d-laptop")
          .name("laptop-2")
          .fqdn("laptop-2.mesh.pruvel")
          .os("macos")
          .kind("laptop")
          .meshIp("100.101.255.254")
          .online()
          .connection(ConnectionJson("direct").rttMs(12))
          .endpoint("203.0.113.7:41641")
          .keyExpiresAt(soon)
          .sharedWith({user("u2", "sam"), user("u3", "rana", "Rana")})
          .shareSummary(2, 3),
      DeviceJson{}
          .id("d-nas")
          .name("NAS Box")
          .fqdn("nas-box.MESH.pruvel")
          .os("linux")
          .kind("server")
          .meshIp("100.101.12.40")
          .online()
          .connection(ConnectionJson("relay").relayRegion("fra").rttMs(48))
          .exitNode()
          .subnetRouter()
          .routes({"192.168.1.0/24", "10.0.0.0/24"})
          .exitNodeCapable()
          .subnetRouterCapable()
          .lanDeviceCount(4)
          .keyExpiresAt(past)
          .shareSummary(1),
      DeviceJson{}
          .id("d-phone")
          .name("pixel")
          .fqdn("pixel.mesh.pruvel")
          .os("android")
          .kind("phone")
          .meshIp("100.101.128.7")
          .online(false)
          .lastSeenAt(seen)
          .connection(ConnectionJson("offline")),
      DeviceJson{}
          .id("d-tv")
          .name("living-room")
          .fqdn("living-room.mesh.pruvel")
          .os("linux")
          .kind("tv")
          .meshIp("100.101.64.211")
          .online()
          .gameHost(),
      DeviceJson{}
          .id("d-ipad")
          .name("ipad")
          .fqdn("ipad.mesh.pruvel")
          .os("ios")
          .kind("tablet")
          .meshIp("100.101.3.9")
          .online(false)
          .lastSeenAt(seen),
      DeviceJson{}
          .id("d-new")
          .name("new-box")
          .fqdn("new-box.mesh.pruvel")
          .os("linux")
          .kind("server")
          .meshIp("100.101.200.16")
          .online()
          .approved(false)
          .connection(ConnectionJson("direct").rttMs(5)),
      DeviceJson{}
          .id("d-pi")
          .name("pi-hole")
          .fqdn("pi-hole.mesh.pruvel")
          .os("linux")
          .kind("server")
          .meshIp("100.101.0.45")
          .online()
          .connection(ConnectionJson("direct").rttMs(3)),
      DeviceJson{}
          .id("d-work")
          .name("work-pc")
          .fqdn("work-pc.mesh.pruvel")
          .os("windows")
          .kind("desktop")
          .meshIp("100.101.99.254")
          .online()
          .connection(ConnectionJson("relay").relayRegion("nyc")),
  };
  return rows;
}

// Going through Device::fromJson means the models follow the same parsing rules as the records, so
// a new field is added in deviceRecords() alone.
inline QList<Device> devices() {
  QList<Device> out;
  for (const DeviceJson& r : deviceRecords()) out.append(Device::fromJson(r));
  return out;
}

using Repo = FakePruvelRepository;

// A started store over `repo`; this PC is the device named `hostname`.
inline std::unique_ptr<PruvelStore> makeStore(
    std::shared_ptr<Repo> repo, std::optional<QString> hostname = QStringLiteral("desk")) {
  using namespace std::chrono_literals;
  // The lambda holds its own copy of hostname, so the store can call it after this function has
  // returned. Passing std::nullopt makes the lookup yield no name.
  auto store = std::make_unique<PruvelStore>(
      std::make_unique<MockLocalNode>(), 0ms, repo, QStringLiteral("https://fake.test"),
      SettingsStore(std::make_shared<MemoryPreferencesStore>()), [hostname] { return hostname; });
  // Waiting here means callers need not start the store themselves, so the repository needs its
  // answers before makeStore() is called.
  mwtest::await(store->start());
  return store;
}

inline std::shared_ptr<Repo> repoWith(QList<Device> list) {
  auto repo = std::make_shared<Repo>();
  repo->answer("devices", std::move(list));
  // The signed-in user is u1, distinct from u2 and u3, with whom the laptop is shared.
  repo->answer("me", MeResult::fromJson({{"user", user("u1", "me", "Me")}}));
  return repo;
}

}  // namespace devices_fixture
