/*
 * Drives a PruvelStore against a fake repository that records its calls, an in-memory preferences
 * store and a spy local node. The usual path is to script the answers, start the store, clear the
 * recorded calls, act, and then compare the calls sent with the state kept. Setting hold on the
 * repository parks its answers until release, so a test can look at a refresh half way and check
 * that no two runs overlap. Awaited tasks are run to their end by mwtest::await, while track lets
 * a test go on beside a running one.
 */
#include "core/state/pruvel_store.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/data/freed_memory.h"
#include "core/local/mock_local_node.h"
#include "core/models/me_result.h"
#include "qt_test_support.h"
#include "records/device_json.h"
#include "records/friend_json.h"
#include "records/user_json.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"
#include "wait_for.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

const QString kServer = QStringLiteral("https://fake.test");
// The chosen device is filed per server, so the part after the prefix must stay equal to kServer.
const QString kThisDeviceKey = QStringLiteral("this_device:https://fake.test");

// The fourteen loads of one refresh, in the order they are sent.
const QStringList kRefreshCalls = {
    "me",     "devices", "friends",        "friendRequests", "shares",
    "shares", "bundles", "exitNodes",      "games",          "myGames",
    "rooms",  "dns",     "dnsSuggestions", "notifications"};

// The keys in extra are merged last and win over the defaults set here: passing online(false)
// turns the online device into an offline one.
Device device(const QString& id, const QString& name, const DeviceJson& extra = {}) {
  return Device::fromJson(
      DeviceJson{}.id(id.toStdString()).name(name.toStdString()).online().update(extra));
}

DeviceDetail detailOf(const QString& id, const QString& name) {
  return DeviceDetail::fromJson(DeviceJson{}.id(id.toStdString()).name(name.toStdString()));
}

// The unread count is passed on as given and need not agree with the items, which lets a test tell
// a count sent by the server from one the store works out itself.
NotificationsResult notes(std::initializer_list<std::pair<const char*, bool>> items, int unread) {
  json list = json::array();
  for (auto [id, read] : items) list.push_back({{"id", id}, {"read", read}, {"kind", "other"}});
  return NotificationsResult::fromJson({{"notifications", list}, {"unread", unread}});
}

// Records every attach while behaving as the simulator.
class SpyNode : public MockLocalNode {
 public:
  struct Attach {
    std::optional<QString> id;
    bool mobile;
  };
  std::vector<Attach> attaches;
  // The entry is recorded before the base class runs, so whatever the base call sets off already
  // finds it in attaches.
  void attach(const std::optional<QString>& deviceId, bool mobile) override {
    attaches.push_back({deviceId, mobile});
    MockLocalNode::attach(deviceId, mobile);
  }
};

// Runs `task` and sets `done` when it ends, without waiting here.
QCoro::Task<> track(QCoro::Task<> task, bool* done) {
  // An exception from the task skips the line below, so done stays false unless the task ended
  // normally. The flag is written through a pointer and must outlive the task.
  co_await task;
  *done = true;
}

// The fixture keeps its own hold on the repository and the preferences, so a test can script and
// inspect them while the store runs and after it is gone. The store is declared last and is
// therefore destroyed first, while the members its host callback reads still exist.
class PruvelStoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakePruvelRepository> repo = std::make_shared<FakePruvelRepository>();
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  std::optional<QString> host = QStringLiteral("PC-7");
  // Points into the spy that was handed to the store and does not own it. It is set anew by make()
  // and must not be used once the store has been reset.
  SpyNode* node = nullptr;
  std::unique_ptr<PruvelStore> store;

  // Tests that count exact calls keep the default of 0ms; only the polling test passes an
  // interval. Answers needed by the first refresh must be scripted before the store is started,
  // not before it is made.
  void make(std::chrono::milliseconds poll = 0ms) {
    auto spy = std::make_unique<SpyNode>();
    // The raw pointer has to be taken before the move below, which leaves spy empty.
    node = spy.get();
    store = std::make_unique<PruvelStore>(std::move(spy), poll, repo, kServer, SettingsStore(prefs),
                                          [this] { return host; });
  }

  // Makes the store and runs its first refresh.
  void startWith(QList<Device> devices) {
    repo->answer("devices", std::move(devices));
    make();
    mwtest::await(store->start());
    // Drops the calls made by the start, so that later checks see only what the test itself sets
    // off.
    repo->calls.clear();
  }

  // Returns copies in the order sent, so the result stays usable after repo->calls is cleared.
  std::vector<FakePruvelRepository::Call> callsNamed(const QString& name) const {
    std::vector<FakePruvelRepository::Call> out;
    for (const auto& c : repo->calls)
      if (c.name == name) out.push_back(c);
    return out;
  }
};

// The host name is PC-7. A device matches by its whole name in any letter case, or by the first
// label of its fqdn, as PC-7 in PC-7.alice.mesh.test. A longer name such as pc-70 is no match, and
// neither is an fqdn of just pc-7 with no domain after it.
TEST_F(PruvelStoreTest, FirstRefreshFindsThisDeviceByHostName) {
  struct Case {
    const char* name;
    const char* fqdn;
    bool matches;
  } cases[] = {
      {"pc-7", "", true},
      {"Pc-7", "", true},
      {"laptop", "PC-7.alice.mesh.test", true},
      {"pc-70", "pc-70.alice.mesh.test", false},
      {"pc-7x", "pc-7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh repository for each case, because the check below compares the complete list of
    // calls from the first one on.
    repo = std::make_shared<FakePruvelRepository>();
    repo->answer("devices", QList<Device>{device("other", "desk"),
                                          device("mine", c.name, DeviceJson{}.fqdn(c.fqdn))});
    make();
    mwtest::await(store->start());

    // With nothing stored, the start first asks for the devices without a point of view, only to
    // find this one. The fourteen loads then follow, which makes fifteen calls with devices among
    // them twice.
    QStringList expected = QStringList{"devices"} + kRefreshCalls;
    ASSERT_EQ(repo->names(), expected);
    EXPECT_EQ(repo->calls[0].viewFrom, std::nullopt);
    const std::optional<QString> want = c.matches ? std::optional<QString>("mine") : std::nullopt;
    EXPECT_EQ(store->thisDeviceId(), want);
    // These loads depend on the device they are seen from, so they must carry the id just found,
    // or none when there was no match.
    for (const char* name : {"devices", "exitNodes", "rooms"})
      EXPECT_EQ(repo->last(name)->viewFrom, want) << name;
    ASSERT_FALSE(node->attaches.empty());
    EXPECT_EQ(node->attaches.back().id, want);
  }
}

TEST_F(PruvelStoreTest, StoredDeviceIsUsedWithoutAnExtraDeviceList) {
  // The stored id wins although another device, pc, carries the host name. As the id is known from
  // the start, the separate lookup is not needed and fourteen calls are enough.
  prefs->values.insert(kThisDeviceKey, "stored");
  repo->answer("devices", QList<Device>{device("stored", "desk"), device("pc", "pc-7")});
  make();
  mwtest::await(store->start());
  EXPECT_EQ(repo->names(), kRefreshCalls);
  EXPECT_EQ(repo->last("devices")->viewFrom, "stored");
  EXPECT_EQ(store->thisDeviceId(), "stored");

  // Later refreshes keep it while the list holds it.
  mwtest::await(store->refresh());
  EXPECT_EQ(store->thisDeviceId(), "stored");
  EXPECT_EQ(repo->last("rooms")->viewFrom, "stored");
}

TEST_F(PruvelStoreTest, FailedFirstDeviceListIsRetriedByTheNextRefresh) {
  // This fails both the separate lookup and the device load of the refresh, so the start ends with
  // no device list at all.
  repo->fail("devices", "network");
  make();
  mwtest::await(store->start());
  EXPECT_EQ(store->thisDeviceId(), std::nullopt);
  EXPECT_EQ(store->lastError()->code(), "network");

  repo->answer("devices", QList<Device>{device("mine", "pc-7")});
  repo->calls.clear();
  mwtest::await(store->refresh());
  // A lookup that failed is not taken for one that found nothing: the next refresh sends it again
  // ahead of its fourteen loads.
  EXPECT_EQ(repo->names(), QStringList{"devices"} + kRefreshCalls);
  EXPECT_EQ(store->thisDeviceId(), "mine");
  EXPECT_EQ(repo->last("devices")->viewFrom, "mine");
  EXPECT_FALSE(store->lastError());

  // Resolved now: no further separate device list.
  repo->calls.clear();
  mwtest::await(store->refresh());
  EXPECT_EQ(repo->names(), kRefreshCalls);
}

// A refresh asked for during a run cannot be served by that run, whose loads may have been sent
// too early to show the caller's change. The late callers wait for one common follow-up instead of
// getting one each. The number of "me" calls stands for the number of runs.
TEST_F(PruvelStoreTest, CallsDuringARefreshShareOneFollowUp) {
  startWith({device("mine", "pc-7")});
  repo->hold = true;
  bool first = false;
  bool joined[3] = {false, false, false};
  auto t0 = track(store->refresh(), &first);
  auto t1 = track(store->refresh(), &joined[0]);
  auto t2 = track(store->refresh(), &joined[1]);
  auto t3 = track(store->refresh(), &joined[2]);
  // A QCoro task runs at once up to its first wait, so the first refresh has already sent its
  // loads here, while the other three have sent none.
  EXPECT_EQ(repo->count("me"), 1);
  EXPECT_TRUE(store->refreshing());

  repo->release();  // the first run ends; the follow-up starts at once
  EXPECT_TRUE(first);
  EXPECT_FALSE(joined[0] || joined[1] || joined[2]);
  EXPECT_EQ(repo->count("me"), 2);

  repo->release();
  EXPECT_TRUE(joined[0] && joined[1] && joined[2]);
  // Three late callers have added a single run: the count is 2, not 4.
  EXPECT_EQ(repo->count("me"), 2);
  EXPECT_EQ(repo->overlaps, 0);
  EXPECT_FALSE(store->refreshing());
}

TEST_F(PruvelStoreTest, RefreshesNeverOverlapUnderRandomCallsAndPolls) {
  startWith({device("mine", "pc-7")});
  // Answers stay parked until a random step releases them, so new calls land at different points
  // of a run.
  repo->hold = true;
  // A fixed seed (MW_TEST_SEED replaces it), printed, so a failure can be replayed.
  const quint32 seed = qEnvironmentVariableIsSet("MW_TEST_SEED")
                           ? static_cast<quint32>(qEnvironmentVariableIntValue("MW_TEST_SEED"))
                           : 20260101u;
  SCOPED_TRACE(::testing::Message() << "MW_TEST_SEED=" << seed);
  QRandomGenerator rng(seed);
  std::vector<QCoro::Task<>> pending;
  for (int step = 0; step < 400; ++step) {
    // Of the four equally likely draws, two start a refresh, one starts an action that ends in a
    // refresh, and one releases what is parked.
    switch (rng.bounded(4)) {
      case 0:
      case 1:
        pending.push_back(store->refresh());
        break;
      case 2:
        pending.push_back(store->markAllRead());
        break;
      default:
        repo->release();
    }
  }
  // With hold off, calls sent from here on are no longer parked. The loop then lets go of those
  // still waiting, without which the awaits below could not end.
  repo->hold = false;
  while (repo->waiting() > 0) repo->release();
  for (auto& t : pending) mwtest::await(std::move(t));
  EXPECT_EQ(repo->overlaps, 0);
  EXPECT_FALSE(store->refreshing());
}

TEST_F(PruvelStoreTest, NotifiesAtBeginAndEndOfARefresh) {
  startWith({device("mine", "pc-7")});
  std::vector<bool> seen;
  QObject::connect(store.get(), &PruvelStore::changed,
                   [&] { seen.push_back(store->refreshing()); });
  repo->hold = true;
  auto running = store->refresh();
  // The notification goes out before refresh() returns, and refreshing() is already true for
  // whoever reads it from the handler.
  EXPECT_EQ(seen, std::vector<bool>{true});
  repo->release();
  // The local node's own notification of the re-attach comes one turn later.
  mwtest::await(std::move(running));
  // Only the first two entries are fixed. More may follow from the local node, so the test asks
  // for at least two, not exactly two.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1], false);
  EXPECT_TRUE(store->loaded());
}

TEST_F(PruvelStoreTest, HandsFreedMemoryBackOnlyOnceSomethingWasDecodedAnew) {
  // The counter does not belong to one store, so every check is made relative to its value at the
  // start of the test.
  const quint64 asked = freedMemoryReleasesAsked();
  repo->decodedAnswers = 14;
  startWith({device("mine", "PC-7")});
  EXPECT_EQ(freedMemoryReleasesAsked(), asked + 1);

  // Every answer was found unchanged: nothing was decoded.
  mwtest::await(store->refresh());
  EXPECT_EQ(freedMemoryReleasesAsked(), asked + 1);

  // The store compares the repository's running total with the one it saw last. Going from 14 to
  // 15 means one new decode, which is enough for one release; the refresh after it sees 15 again
  // and asks for none.
  repo->decodedAnswers = 15;
  mwtest::await(store->refresh());
  EXPECT_EQ(freedMemoryReleasesAsked(), asked + 2);
  mwtest::await(store->refresh());
  EXPECT_EQ(freedMemoryReleasesAsked(), asked + 2);

  // A repository that does not count has every refresh hand memory back.
  repo->decodedAnswers.reset();
  mwtest::await(store->refresh());
  mwtest::await(store->refresh());
  EXPECT_EQ(freedMemoryReleasesAsked(), asked + 4);
}

TEST_F(PruvelStoreTest, FailedLoadKeepsItsDataAndTheLastArrivalIsTheError) {
  repo->answer("notifications", notes({{"n1", false}}, 1));
  startWith({device("mine", "pc-7")});

  repo->answer("notifications", notes({{"n2", false}}, 1));
  repo->answer("friends", QList<Friend>{Friend::fromJson({{"user", {{"id", "f1"}}}})});
  repo->fail("notifications", "server_error");
  mwtest::await(store->refresh());
  // A failed load costs only its own field: n1 stays because n2 never arrived, while the friends
  // answered in the same refresh are taken over.
  ASSERT_EQ(store->notifications().notifications().size(), 1);
  EXPECT_EQ(store->notifications().notifications()[0].id(), "n1");
  EXPECT_EQ(store->friends().size(), 1);
  EXPECT_EQ(store->lastError()->code(), "server_error");

  // Two failures: the one answered last wins, whatever the sending order.
  repo->fail("me", "first_sent");
  repo->fail("notifications", "last_sent");
  // The error of the refresh before is still set at this point. Holding the answers shows that it
  // is cleared at the start of a run and not by a later success.
  repo->hold = true;
  auto running = store->refresh();
  EXPECT_FALSE(store->lastError());  // cleared when a refresh begins
  repo->hold = false;
  repo->release();
  mwtest::await(std::move(running));
  EXPECT_EQ(store->lastError()->code(), "last_sent");
}

TEST_F(PruvelStoreTest, DisposeStopsRequestsAndNotifications) {
  startWith({device("mine", "pc-7")});
  repo->hold = true;
  auto running = store->refresh();
  int notified = 0;
  // Connected only after the refresh has begun, so its opening notification is not counted and the
  // expected number is zero.
  QObject::connect(store.get(), &PruvelStore::changed, [&] { ++notified; });
  EXPECT_FALSE(store->local().disposed());
  store->dispose();
  EXPECT_TRUE(store->local().disposed());
  // The loads have been sent but not answered, so what is scripted now is what reaches the
  // disposed store.
  repo->answer("friends", QList<Friend>{Friend::fromJson({{"user", {{"id", "late"}}}})});
  repo->fail("dns", "late_failure");
  repo->hold = false;
  repo->release();
  mwtest::await(std::move(running));
  // Data arriving after dispose is dropped, whereas a failure is still kept in lastError. Neither
  // of them sends a notification.
  EXPECT_TRUE(store->friends().isEmpty());
  EXPECT_EQ(store->lastError()->code(), "late_failure");

  repo->calls.clear();
  mwtest::await(store->refresh());
  EXPECT_TRUE(repo->calls.empty());
  // Notifications may be queued, so the event loop is drained before the count is trusted to be
  // final.
  mwtest::drainQueued();
  EXPECT_EQ(notified, 0);
}

// The refresh is suspended inside the store when the store goes. Releasing the answers resumes it,
// and done being true shows that it ran to its end without an exception and without needing the
// destroyed object.
TEST_F(PruvelStoreTest, DestroyingTheStoreMidRefreshIsSafe) {
  startWith({device("mine", "pc-7")});
  repo->hold = true;
  bool done = false;
  auto running = track(store->refresh(), &done);
  store.reset();
  repo->release();
  EXPECT_TRUE(done);
}

TEST_F(PruvelStoreTest, ALargeDetailCacheIsReloadedWholeAndAGoneStoreStopsSendingIt) {
  QList<Device> list{device("mine", "pc-7")};
  QStringList ids;
  // Twenty details are cached one by one in the order d0 to d19; that order is what the reload is
  // compared with below.
  for (int i = 0; i < 20; ++i) {
    ids << QStringLiteral("d%1").arg(i);
    list << device(ids.back(), ids.back());
  }
  startWith(list);
  for (const QString& id : ids) {
    repo->answerDevice(id, detailOf(id, id + "-1"));
    mwtest::await(store->loadDetail(id));
  }
  for (const QString& id : ids) repo->answerDevice(id, detailOf(id, id + "-2"));
  repo->calls.clear();
  mwtest::await(store->refresh());
  QStringList reloaded;
  for (const auto& call : callsNamed("device")) reloaded << call.args;
  // Reloads follow the order in which the details were first loaded. Sorted as text, d10 would
  // come before d2 and the lists would differ.
  EXPECT_EQ(reloaded, ids);
  EXPECT_EQ(store->detail("d19")->device().name(), "d19-2");

  // The store goes while the cache is still being sent: the refresh ends
  // and nothing more is asked.
  repo->calls.clear();
  bool done = false;
  // Nothing is held here. The test relies on the refresh giving control back before the whole
  // cache has been sent, so that the store can be destroyed in between.
  auto running = track(store->refresh(), &done);
  store.reset();
  ASSERT_TRUE(mwtest::waitFor([&] { return done; }));
  // The exact number depends on how far the refresh came before the reset, so the check only asks
  // that it stopped short of all twenty.
  EXPECT_LT(callsNamed("device").size(), 20u);
}

TEST_F(PruvelStoreTest, CachedDetailsAreReloadedAndDeletedOnesLeaveTheCache) {
  startWith({device("mine", "pc-7"), device("a", "a"), device("b", "b")});
  repo->answerDevice("a", detailOf("a", "alpha"));
  repo->answerDevice("b", detailOf("b", "beta"));
  EXPECT_EQ(mwtest::await(store->loadDetail("a")).device().name(), "alpha");
  mwtest::await(store->loadDetail("b"));
  // A detail, too, is asked for as seen from this device.
  EXPECT_EQ(repo->last("device")->viewFrom, "mine");

  repo->answerDevice("a", detailOf("a", "alpha2"));
  repo->calls.clear();
  mwtest::await(store->refresh());
  auto reloads = callsNamed("device");
  ASSERT_EQ(reloads.size(), 2u);
  EXPECT_EQ(reloads[0].args, QStringList{"a"});
  EXPECT_EQ(reloads[1].args, QStringList{"b"});
  EXPECT_EQ(reloads[0].viewFrom, "mine");
  EXPECT_EQ(store->detail("a")->device().name(), "alpha2");

  // A failing reload keeps the detail; a deleted device leaves the cache.
  repo->fail("device:a", "network");
  repo->fail("device:b", "not_found");
  mwtest::await(store->refresh());
  EXPECT_EQ(store->detail("a")->device().name(), "alpha2");
  EXPECT_FALSE(store->detail("b"));
  // Only "a" is still cached: a network error says nothing about the device, while not_found means
  // it no longer exists. The next refresh therefore sends one detail call instead of two.
  repo->calls.clear();
  mwtest::await(store->refresh());
  EXPECT_EQ(callsNamed("device").size(), 1u);

  // loadDetail's own failure reaches the caller and leaves lastError alone.
  repo->succeed("device:a");
  repo->fail("device:c", "forbidden");
  mwtest::await(store->refresh());
  EXPECT_FALSE(store->lastError());
  EXPECT_THROW(mwtest::await(store->loadDetail("c")), ApiException);
  EXPECT_FALSE(store->lastError());
  EXPECT_FALSE(store->detail("c"));
}

TEST_F(PruvelStoreTest, CommonGamesAreCachedAndNotPolled) {
  startWith({device("mine", "pc-7")});
  repo->answer("commonGames", QList<GameProfile>{GameProfile::fromJson({{"id", "g1"}})});
  // The cached getter sends no request and gives none until commonGames has been answered for that
  // friend.
  EXPECT_FALSE(store->commonGamesCached("f1"));
  EXPECT_EQ(mwtest::await(store->commonGames("f1")).size(), 1);
  EXPECT_EQ(store->commonGamesCached("f1")->size(), 1);
  repo->calls.clear();
  mwtest::await(store->refresh());
  EXPECT_EQ(repo->count("commonGames"), 0);
}

// This device comes first even over a relay; then come direct, unknown, offline and unapproved
// ones, so a-unapproved is last despite its name. Among direct devices a lower ping goes first and
// a missing one goes last. The two at 40 ms are ordered by name, B-direct before z-direct.
TEST_F(PruvelStoreTest, SortedDevicesFollowRankPingAndName) {
  startWith({
      device("mine", "pc-7", DeviceJson{}.connection(ConnectionJson("relay"))),
      device("unapproved", "a-unapproved", DeviceJson{}.approved(false)),
      device("offline", "b-offline", DeviceJson{}.online(false)),
      device("unknown", "c-unknown", DeviceJson{}.connection(ConnectionJson("unknown"))),
      device("direct40", "z-direct", DeviceJson{}.connection(ConnectionJson("direct").rttMs(40))),
      device("directNone", "d-direct", DeviceJson{}.connection(ConnectionJson("direct"))),
      device("directB", "B-direct", DeviceJson{}.connection(ConnectionJson("direct").rttMs(40))),
  });
  QStringList ids;
  for (const Device& d : store->sortedDevices()) ids << d.id();
  EXPECT_EQ(ids, (QStringList{"mine", "directB", "direct40", "directNone", "unknown", "offline",
                              "unapproved"}));

  // The order follows a new choice of this device and a new list.
  const auto order = [&] {
    QStringList out;
    for (const Device& d : store->sortedDevices()) out << d.id();
    return out;
  };
  // An offline device moves from sixth place to the first once it is the chosen one, so being this
  // device outranks every other criterion.
  mwtest::await(store->chooseThisDevice(QStringLiteral("offline")));
  EXPECT_EQ(order().first(), "offline");
  // The chosen device is missing from this list as well, so an order kept from the earlier seven
  // devices would fail both checks below.
  repo->answer("devices", QList<Device>{device("mine", "pc-7"), device("late", "late")});
  mwtest::await(store->refresh());
  EXPECT_EQ(order().size(), 2);
  EXPECT_TRUE(order().contains("late"));
}

TEST_F(PruvelStoreTest, DerivedGetters) {
  repo->answer("friends",
               QList<Friend>{Friend::fromJson(FriendJson{}.user(UserJson{}.id("f1")).online()),
                             Friend::fromJson(FriendJson{}.user(UserJson{}.id("f2")))});
  // Two rooms are given so that the test shows which one counts as active: the first of the user's
  // own.
  repo->answer("rooms", Rooms::fromJson({{"mine", {{{"id", "r1"}}, {{"id", "r2"}}}}}));
  repo->answer("me", MeResult::fromJson({{"user", {{"id", "u1"}}}}));
  startWith(
      {device("mine", "pc-7", DeviceJson{}.kind("phone")),
       device("relay", "r", DeviceJson{}.connection(ConnectionJson("relay"))),
       device("relayOff", "ro", DeviceJson{}.online(false).connection(ConnectionJson("relay"))),
       device("off", "o", DeviceJson{}.online(false))});
  // Two of the four devices are online, mine and relay. The relay count is 1 because relayOff,
  // though on a relay connection, is offline and does not count.
  EXPECT_EQ(store->onlineDeviceCount(), 2);
  EXPECT_EQ(store->relayDeviceCount(), 1);
  EXPECT_EQ(store->friendsOnline(), 1);
  EXPECT_EQ(store->activeRoom()->id(), "r1");
  EXPECT_EQ(store->friendById("f2")->user().id(), "f2");
  EXPECT_FALSE(store->friendById("nobody"));
  EXPECT_EQ(store->thisDevice()->id(), "mine");
  EXPECT_FALSE(store->deviceById(std::nullopt));
  EXPECT_EQ(store->me()->id(), "u1");
  EXPECT_EQ(store->hostname(), "PC-7");
  // A phone is a handheld whatever the layout.
  EXPECT_TRUE(node->attaches.back().mobile);
  // The same values must be readable as Qt properties. These are looked up by name at run time, so
  // the compiler would not notice a renamed one.
  EXPECT_EQ(store->property("onlineDeviceCount").toInt(), 2);
  EXPECT_EQ(store->property("thisDeviceId").toString(), "mine");
}

// The layout report hands back no task to await, so the test waits for the store's state instead.
// It also covers when this device is looked up again: on a change of layout, not on a repeated
// report of the same one.
TEST_F(PruvelStoreTest, LayoutReports) {
  repo->answer("devices", QList<Device>{device("other", "desk")});
  make();
  store->setDesktopLayout(false);  // starts the store
  ASSERT_TRUE(mwtest::waitFor([&] { return store->loaded() && !store->refreshing(); }));
  EXPECT_EQ(store->thisDeviceId(), std::nullopt);
  // Unknown device: handheld exactly when the phone layout shows.
  EXPECT_TRUE(node->attaches.back().mobile);

  repo->calls.clear();
  store->setDesktopLayout(false);  // the same layout: nothing to resolve again
  mwtest::drainQueued();
  EXPECT_TRUE(repo->calls.empty());

  // The lookup has already ended without a match. A device with the right name turning up in a
  // later list is therefore not adopted until the layout changes.
  repo->answer("devices", QList<Device>{device("other", "desk"), device("new", "pc-7")});
  mwtest::await(store->refresh());
  EXPECT_EQ(store->thisDeviceId(), std::nullopt);  // not resolved again by a refresh
  repo->calls.clear();
  store->setDesktopLayout(true);
  EXPECT_EQ(store->thisDeviceId(), "new");
  // The layout's device is resolved at once and the store reloads from it.
  ASSERT_TRUE(mwtest::waitFor([&] { return repo->last("devices") && !store->refreshing(); }));
  EXPECT_EQ(repo->last("devices")->viewFrom, "new");
  EXPECT_EQ(node->attaches.back().id, "new");
}

TEST_F(PruvelStoreTest, PollRefreshesAtTheInterval) {
  repo->answer("devices", QList<Device>{device("mine", "pc-7")});
  make(10ms);
  mwtest::await(store->start());
  // The start accounts for one "me" call, so three of them need at least two polls.
  EXPECT_TRUE(mwtest::waitFor([&] { return repo->count("me") >= 3; }));
  EXPECT_EQ(repo->overlaps, 0);
  store->dispose();
  // Taken before the queue is drained, so a tick that still got through would raise the count and
  // fail the last check.
  const int after = repo->count("me");
  // Nothing is left that would tick again; a tick already queued is dropped.
  const QList<QTimer*> timers = store->findChildren<QTimer*>();
  EXPECT_TRUE(std::none_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); }));
  mwtest::drainQueued();
  EXPECT_EQ(repo->count("me"), after);
}

// One row of the action table. The args are the strings the fake records for the call: a flag
// becomes "true" and a list of users is joined to "u2,u3". The field refreshes tells whether the
// fourteen loads must follow the call.
struct ActionCase {
  const char* label;
  std::function<QCoro::Task<>(PruvelStore&)> run;
  QString call;
  QStringList args;
  bool refreshes;
};

TEST_F(PruvelStoreTest, EachActionMakesItsCallThenTheRefreshItCallsFor) {
  // Turns a task with a result into one without, so that all rows fit the same function type. An
  // exception still passes through. The lambda captures nothing, so the suspended coroutine
  // depends on no captured state.
  auto discard = [](auto task) -> QCoro::Task<> { co_await task; };
  const ActionCase cases[] = {
      {"removeDevice",
       [](PruvelStore& s) { return s.removeDevice("d1"); },
       "deleteDevice",
       {"d1"},
       true},
      {"updateDisplayName",
       [](PruvelStore& s) { return s.updateDisplayName("Al"); },
       "updateMe",
       {"Al", "-"},
       true},
      {"disconnectGoogle",
       [](PruvelStore& s) { return s.disconnectGoogle(); },
       "disconnectGoogle",
       {},
       true},
      {"sendShares",
       [&](PruvelStore& s) { return discard(s.sendShares(CreateShares{})); },
       "createShares",
       {},
       true},
      {"acceptBundle",
       [](PruvelStore& s) { return s.acceptBundle("b1"); },
       "acceptBundle",
       {"b1"},
       true},
      {"declineBundle",
       [](PruvelStore& s) { return s.declineBundle("b1"); },
       "declineBundle",
       {"b1"},
       true},
      {"sendFriendRequest",
       [&](PruvelStore& s) { return discard(s.sendFriendRequest("bob")); },
       "sendFriendRequest",
       {"bob"},
       true},
      {"acceptFriendRequest",
       [](PruvelStore& s) { return s.acceptFriendRequest("q1"); },
       "acceptFriendRequest",
       {"q1"},
       true},
      {"declineFriendRequest",
       [](PruvelStore& s) { return s.declineFriendRequest("q1"); },
       "declineFriendRequest",
       {"q1"},
       true},
      {"removeFriend",
       [](PruvelStore& s) { return s.removeFriend("u2"); },
       "removeFriend",
       {"u2"},
       true},
      {"createRoom",
       [&](PruvelStore& s) {
         return discard(
             s.createRoom("Night", "g1", "mine", std::nullopt, std::nullopt, true, {"u2", "u3"}));
       },
       "createRoom",
       {"Night", "g1", "mine", "-", "lan", "u2,u3"},
       true},
      {"inviteToRoom",
       [](PruvelStore& s) { return s.inviteToRoom("r1", {"u2"}); },
       "inviteToRoom",
       {"r1", "u2"},
       true},
      {"joinRoom",
       [](PruvelStore& s) { return s.joinRoom("r1"); },
       "joinRoom",
       {"r1", "mine"},
       true},
      {"leaveRoom", [](PruvelStore& s) { return s.leaveRoom("r1"); }, "leaveRoom", {"r1"}, true},
      {"closeRoom", [](PruvelStore& s) { return s.closeRoom("r1"); }, "closeRoom", {"r1"}, true},
      {"setRoomHost",
       [](PruvelStore& s) { return s.setRoomHost("r1", "d2"); },
       "setRoomHost",
       {"r1", "d2"},
       true},
      {"setReady",
       [](PruvelStore& s) { return s.setReady("r1", true); },
       "setReady",
       {"r1", "true"},
       true},
      {"setDns", [](PruvelStore& s) { return s.setDns(DnsConfig{}); }, "setDns", {}, true},
      {"restoreDns", [](PruvelStore& s) { return s.restoreDns(); }, "restoreDns", {}, true},
      {"applyDnsSuggestion",
       [](PruvelStore& s) { return s.applyDnsSuggestion("s1"); },
       "applyDnsSuggestion",
       {"s1"},
       true},
      {"dismissDnsSuggestion",
       [](PruvelStore& s) { return s.dismissDnsSuggestion("s1"); },
       "dismissDnsSuggestion",
       {"s1"},
       true},
      {"markAllRead",
       [](PruvelStore& s) { return s.markAllRead(); },
       "markAllNotificationsRead",
       {},
       true},
      {"shareDns",
       [&](PruvelStore& s) { return discard(s.shareDns("u2")); },
       "shareDns",
       {"u2"},
       false},
      {"createAuthKey",
       [&](PruvelStore& s) { return discard(s.createAuthKey()); },
       "createAuthKey",
       {"3600"},
       false},
      {"markRead",
       [](PruvelStore& s) { return s.markRead("n1"); },
       "markNotificationRead",
       {"n1"},
       false},
  };
  // joinRoom is given no device, yet its expected args end in "mine", so the list must hold a
  // device that the host name finds.
  startWith({device("mine", "pc-7")});
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.label);
    repo->calls.clear();
    mwtest::await(c.run(*store));
    ASSERT_FALSE(repo->calls.empty());
    EXPECT_EQ(repo->calls[0].name, c.call);
    EXPECT_EQ(repo->calls[0].args, c.args);
    QStringList expected{c.call};
    // The whole list is compared, so an action that calls for no refresh must also send nothing
    // beyond its own call.
    if (c.refreshes) expected += kRefreshCalls;
    EXPECT_EQ(repo->names(), expected);

    // A failing call reaches the caller and requests no refresh.
    repo->calls.clear();
    repo->fail(c.call, "boom");
    try {
      mwtest::await(c.run(*store));
      ADD_FAILURE() << "no failure";
    } catch (const ApiException& e) {
      EXPECT_EQ(e.code(), "boom");
    }
    EXPECT_EQ(repo->names(), QStringList{c.call});
    // All rows run on the same store and repository, so the scripted failure is lifted before the
    // next one.
    repo->succeed(c.call);
  }
}

TEST_F(PruvelStoreTest, ActionAnswersAreKeptBeforeTheRefresh) {
  startWith({device("mine", "pc-7"), device("d1", "d1")});
  repo->answer("updateDevice", detailOf("d1", "renamed"));
  repo->answer("updateMe", User::fromJson({{"id", "u1"}, {"display_name", "Al"}}));
  // Values unlike the defaults, so that only the action's answer shows them.
  repo->answer("setDns", DnsState::fromJson(
                             {{"config", {{"magic_dns", false}, {"nameservers", {"9.9.9.9"}}}}}));

  // Each refresh fails its own load of the field, so what remains is the action's answer.
  repo->fail("me", "x");
  repo->fail("dns", "x");
  repo->fail("device:d1", "x");
  // The detail of d1 was never loaded, so the answer to the update is what puts it into the cache.
  // The reload fails and leaves it there.
  mwtest::await(store->updateDevice("d1", DevicePatch{}));
  EXPECT_EQ(repo->calls[0].viewFrom, "mine");
  EXPECT_EQ(store->detail("d1")->device().name(), "renamed");
  mwtest::await(store->updateDisplayName("Al"));
  EXPECT_EQ(store->me()->id(), "u1");
  mwtest::await(store->setDns(DnsConfig{}));
  ASSERT_TRUE(store->dns());
  EXPECT_FALSE(store->dns()->config().magicDns());
  EXPECT_EQ(store->dns()->config().nameservers(), QStringList{"9.9.9.9"});
  mwtest::await(store->setMe(User::fromJson({{"id", "u9"}})));
  EXPECT_EQ(store->me()->id(), "u9");

  // The kept detail is reloaded by every refresh; removing drops it.
  repo->calls.clear();
  mwtest::await(store->refresh());
  EXPECT_EQ(callsNamed("device").size(), 1u);
  mwtest::await(store->removeDevice("d1"));
  EXPECT_FALSE(store->detail("d1"));
  repo->calls.clear();
  mwtest::await(store->refresh());
  EXPECT_TRUE(callsNamed("device").empty());
}

// The action finishes only with a refresh that began after its own call was answered. The run
// already under way does not count, since its loads were sent before the action.
TEST_F(PruvelStoreTest, ActionDuringARefreshWaitsForTheFollowUp) {
  startWith({device("mine", "pc-7")});
  repo->hold = true;
  auto running = store->refresh();
  bool done = false;
  auto action = track(store->acceptBundle("b1"), &done);
  repo->release();  // the first run and the action's call
  EXPECT_FALSE(done);
  // The second run has started but its answers are parked, which is why the action is still open.
  EXPECT_EQ(repo->count("me"), 2);
  repo->release();
  EXPECT_TRUE(done);
  EXPECT_EQ(repo->overlaps, 0);
}

// Shares are revoked one after another. When s2 fails, s3 is never sent, and no refresh follows
// although s1 was already revoked.
TEST_F(PruvelStoreTest, RevokeSharesStopsAtTheFirstFailure) {
  startWith({device("mine", "pc-7")});
  repo->fail("revokeShare:s2", "conflict");
  EXPECT_THROW(mwtest::await(store->revokeShares({"s1", "s2", "s3"})), ApiException);
  EXPECT_EQ(repo->names(), (QStringList{"revokeShare", "revokeShare"}));
  EXPECT_EQ(repo->calls[1].args, QStringList{"s2"});

  repo->calls.clear();
  mwtest::await(store->revokeShares({"s1", "s3"}));
  // Both revocations share one refresh at the end instead of causing one each.
  EXPECT_EQ(repo->names(), QStringList({"revokeShare", "revokeShare"}) + kRefreshCalls);
}

TEST_F(PruvelStoreTest, MarkReadChangesTheLocalCopyFirst) {
  repo->answer("notifications", notes({{"n1", false}, {"n2", false}, {"n3", true}}, 7));
  startWith({device("mine", "pc-7")});

  // An unknown id changes no entry, but the unread count is worked out again from the list: n1 and
  // n2 are unread, so the 7 that came with the answer becomes 2.
  mwtest::await(store->markRead("missing"));
  EXPECT_EQ(store->notifications().unread(), 2);

  repo->fail("markNotificationRead", "network");
  // The local change is made before the call and is not taken back when the call fails: n1 stays
  // read and the count goes from 2 to 1.
  EXPECT_THROW(mwtest::await(store->markRead("n1")), ApiException);
  const auto& list = store->notifications().notifications();
  ASSERT_EQ(list.size(), 3);
  EXPECT_TRUE(list[0].read());
  EXPECT_FALSE(list[1].read());
  EXPECT_EQ(store->notifications().unread(), 1);

  repo->fail("markAllNotificationsRead", "network");
  repo->calls.clear();
  EXPECT_THROW(mwtest::await(store->markAllRead()), ApiException);
  EXPECT_EQ(store->notifications().unread(), 0);
  for (const auto& n : store->notifications().notifications()) EXPECT_TRUE(n.read());
  // The failed call is followed by no refresh, so nothing has replaced the local copy that was
  // just checked.
  EXPECT_EQ(repo->names(), QStringList{"markAllNotificationsRead"});
}

// No device matches the host name here. The store raises the error itself before sending anything,
// and gives only a code with an empty message.
TEST_F(PruvelStoreTest, JoinRoomNeedsThisDevice) {
  startWith({device("other", "desk")});
  try {
    mwtest::await(store->joinRoom("r1"));
    ADD_FAILURE() << "joined without this device";
  } catch (const ApiException& e) {
    EXPECT_EQ(e.code(), "this_device_unknown");
    EXPECT_TRUE(e.message().isEmpty());
  }
  EXPECT_TRUE(repo->calls.empty());
}

TEST_F(PruvelStoreTest, ChooseThisDeviceStoresTheChoiceAndFallsBack) {
  startWith({device("auto", "pc-7"), device("other", "desk")});
  EXPECT_EQ(store->thisDeviceId(), "auto");

  mwtest::await(store->chooseThisDevice("other"));
  EXPECT_EQ(prefs->values.value(kThisDeviceKey).toString(), "other");
  EXPECT_EQ(store->thisDeviceId(), "other");
  EXPECT_EQ(repo->last("devices")->viewFrom, "other");
  EXPECT_EQ(node->attaches.back().id, "other");

  // A choice missing from a non-empty list falls back to the host name.
  mwtest::await(store->chooseThisDevice("gone"));
  // The fallback does not overwrite the stored choice, so the id can take effect again if that
  // device comes back to the list.
  EXPECT_EQ(prefs->values.value(kThisDeviceKey).toString(), "gone");
  EXPECT_EQ(store->thisDeviceId(), "auto");

  mwtest::await(store->chooseThisDevice(std::nullopt));
  // Choosing none removes the key instead of storing an empty value, which returns the store to
  // detection by host name.
  EXPECT_FALSE(prefs->values.contains(kThisDeviceKey));
  EXPECT_EQ(store->chosenThisDeviceId(), std::nullopt);
  EXPECT_EQ(store->thisDeviceId(), "auto");
}

TEST_F(PruvelStoreTest, ThisDeviceFollowsTheDeviceThisPcBecomes) {
  struct Registered {
    const char* id;
    const char* name;
    const char* meshIp;
  };
  const DeviceJson vm2 = DeviceJson{}.meshIp("100.64.0.1");
  struct Case {
    const char* name;
    const char* chosen;  // null: detected
    // The store starts with the list in before; after is what the next refresh receives.
    QList<Device> before, after;
    std::optional<Registered> registered;
    std::optional<QString> want;
  } cases[] = {
      {"a namesake replaces the detected device",
       nullptr,
       {device("old", "pc-7"), device("desk", "desk")},
       {device("new", "pc-7"), device("desk", "desk")},
       std::nullopt,
       "new"},
      {"the chosen device is gone, the daemon's is there",
       "old",
       {device("old", "vm"), device("desk", "desk")},
       {device("desk", "desk"), device("new", "vm-2", vm2)},
       Registered{"new", "vm-2", "100.64.0.1"},
       "new"},
      {"a choice still there is kept",
       "desk",
       {device("old", "pc-7"), device("desk", "desk")},
       {device("old", "pc-7"), device("desk", "desk"), device("new", "vm-2", vm2)},
       Registered{"new", "vm-2", "100.64.0.1"},
       "desk"},
      {"the daemon's device over the host name's guess",
       nullptr,
       {device("old", "pc-7")},
       {device("old", "pc-7"), device("new", "vm-2", vm2)},
       Registered{"new", "vm-2", "100.64.0.1"},
       "new"},
      {"the daemon's device by its name and address",
       nullptr,
       {device("old", "pc-7")},
       {device("old", "pc-7"), device("new", "vm-2", vm2)},
       Registered{"elsewhere", "vm-2", "100.64.0.1"},
       "new"},
      {"the choice comes back",
       "desk",
       {device("old", "pc-7")},
       {device("old", "pc-7"), device("desk", "desk")},
       std::nullopt,
       "desk"},
      {"nothing takes the lost device's place",
       nullptr,
       {device("old", "pc-7"), device("desk", "desk")},
       {device("desk", "desk")},
       std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are replaced for each case, since a choice stored by one case would otherwise decide
    // the next.
    repo = std::make_shared<FakePruvelRepository>();
    prefs = std::make_shared<MemoryPreferencesStore>();
    if (c.chosen) prefs->values.insert(kThisDeviceKey, c.chosen);
    startWith(c.before);
    // Reported while the list in use does not hold the device yet, so the store has to remember it
    // until the refresh brings the new list.
    if (c.registered)
      store->thisPcRegistered(c.registered->id, c.registered->name, c.registered->meshIp);
    repo->answer("devices", c.after);

    mwtest::await(store->refresh());
    // Finding another device in the list can call for a further run seen from it, so the test
    // waits until the store is idle.
    ASSERT_TRUE(mwtest::waitFor([&] { return !store->refreshing(); }));
    EXPECT_EQ(store->thisDeviceId(), c.want);
    // Asked again as seen from the device that is this one now.
    EXPECT_EQ(repo->last("devices")->viewFrom, c.want);
    EXPECT_EQ(node->attaches.back().id, c.want);
    // Settled: the next refresh asks once, from the same device.
    repo->calls.clear();
    mwtest::await(store->refresh());
    // One device call means that no further switch took place; a store wavering between two
    // devices would ask again.
    EXPECT_EQ(callsNamed("devices").size(), 1u);
    EXPECT_EQ(store->thisDeviceId(), c.want);
  }
}
}  // namespace
