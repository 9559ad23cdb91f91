/*
 * Builds two session stores and publishes them to QML on the engine's root context. The samples
 * are written as JSON and parsed by the records' own fromJson, then handed to a fake repository as
 * ready answers. Each store is refreshed from its repository before it is published, so a page
 * finds it already loaded when the refresh ends in time. The engine is passed to both stores as
 * their parent.
 */
#include "fixtures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QQmlContext>
#include <QQmlEngine>

#include <nlohmann/json.hpp>

#include <memory>

#include "core/local/mock_local_node.h"
#include "core/state/pruvel_store.h"
#include "records/device_json.h"
#include "records/user_json.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"

namespace {

using nlohmann::json;

// Counting back from now keeps the ages on the pages the same whenever the gallery runs. For
// example, agoIso(60 * 5) is 300 minutes, or 18000 seconds, before the current UTC time.
std::string agoIso(int minutes) {
  return QDateTime::currentDateTimeUtc()
      .addSecs(-60LL * minutes)
      .toString(Qt::ISODate)
      .toStdString();
}

UserJson user(const char* id, const char* username, const char* display) {
  return UserJson{}.id(id).username(username).displayName(display);
}

// Ordered from newest to oldest, 4 minutes to 50 hours, with only the first two unread. The blank
// cases matter too: n2 has no body, the sender of n3 has no display name, and n5 has no sender at
// all.
QList<AppNotification> sampleNotifications() {
  const json items = json::array({
      {{"id", "n1"},
       {"kind", "room_invite"},
       {"title", "Room invitation"},
       {"body", "Bring your headset, we start at nine."},
       {"read", false},
       {"created_at", agoIso(4)},
       {"data", {{"from", user("u1", "lina", "Lina Haddad")}, {"room_name", "Friday LAN"}}}},
      {{"id", "n2"},
       {"kind", "share_bundle"},
       {"title", "New share"},
       {"body", ""},
       {"read", false},
       {"created_at", agoIso(50)},
       {"data", {{"from", user("u2", "omar", "Omar")}, {"count", 3}}}},
      {{"id", "n3"},
       {"kind", "friend_accepted"},
       {"title", "Friend request accepted"},
       {"body", "You can now share devices with each other."},
       {"read", true},
       {"created_at", agoIso(60 * 5)},
       {"data", {{"from", user("u3", "sam", "")}}}},
      {{"id", "n4"},
       {"kind", "dns_suggestion"},
       {"title", "DNS suggestion"},
       {"body", "Use 100.100.100.100 as the mesh resolver."},
       {"read", true},
       {"created_at", agoIso(60 * 30)},
       {"data", {{"from", user("u1", "lina", "Lina Haddad")}}}},
      {{"id", "n5"},
       {"kind", "cap_reached"},
       {"title", "Data cap reached on exit node nas-01"},
       {"body", "The share was paused until tomorrow."},
       {"read", true},
       {"created_at", agoIso(60 * 50)},
       {"data", json::object()}},
  });
  QList<AppNotification> out;
  for (const json& n : items) out.append(AppNotification::fromJson(n));
  return out;
}

// One device for each connection kind used here: direct, relay, offline and self. Only the offline
// one has a last seen time.
QList<Device> sampleDevices() {
  const DeviceJson items[] = {
      DeviceJson{}
          .id("d1")
          .name("nas-01.lan")
          .kind("server")
          .online()
          .connection(ConnectionJson("direct").rttMs(12))
          .exitNode()
          .gameHost()
          .shareSummary(2, 1),
      DeviceJson{}
          .id("d2")
          .name("Office PC")
          .kind("desktop")
          .online()
          .connection(ConnectionJson("relay").rttMs(48).relayRegion("fra"))
          .subnetRouter()
          .shareSummary(1),
      DeviceJson{}
          .id("d3")
          .name("pixel-7")
          .kind("phone")
          .online(false)
          .lastSeenAt(agoIso(90))
          .connection(ConnectionJson("offline")),
      DeviceJson{}
          .id("d4")
          .name("Work laptop")
          .kind("laptop")
          .online()
          .connection(ConnectionJson("self")),
  };
  QList<Device> out;
  for (const DeviceJson& d : items) out.append(Device::fromJson(d));
  return out;
}

PruvelStore* makeStore(QObject* parent, bool filled) {
  auto repo = std::make_shared<FakePruvelRepository>();
  if (filled) {
    const QList<AppNotification> notes = sampleNotifications();
    qint64 unread = 0;
    // Counted from the list itself, so the total cannot drift from the samples; n1 and n2 make it
    // 2.
    for (const auto& n : notes) unread += n.read() ? 0 : 1;
    repo->answer("notifications", NotificationsResult(notes, unread));
    repo->answer("devices", sampleDevices());
  }
  auto* store =
      new PruvelStore(std::make_unique<MockLocalNode>(), std::chrono::milliseconds(0), repo,
                      QStringLiteral("gallery"),
                      SettingsStore(std::make_shared<MemoryPreferencesStore>()), {}, parent);
  bool done = false;
  // The lambda captures nothing and takes its state as parameters. Parameters are copied into the
  // coroutine's frame, while captures would die with the temporary lambda at the end of this
  // statement, even if the refresh were still suspended.
  auto run = [](PruvelStore* s, bool* d) -> QCoro::Task<> {
    co_await s->refresh();
    *d = true;
  }(store, &done);
  // The refresh resumes on this thread, so events have to be processed here for it to advance. The
  // loop ends when it is done or after 200 passes of at most 5 ms, about one second.
  for (int i = 0; !done && i < 200; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return store;
}

}  // namespace

// Call it once the application object exists, because makeStore processes its events.
void installFixtures(QQmlEngine& engine) {
  engine.rootContext()->setContextProperty(QStringLiteral("fixtureStore"),
                                           makeStore(&engine, true));
  engine.rootContext()->setContextProperty(QStringLiteral("fixtureEmptyStore"),
                                           makeStore(&engine, false));
}
