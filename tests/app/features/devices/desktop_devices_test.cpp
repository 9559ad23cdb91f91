#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>
#include <QThreadPool>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <tuple>

#include "devices_fixture.h"
#include "features/devices/desktop_devices_screen_model.h"
#include "features/devices/devices_table.h"
#include "features/devices/selected_panel_model.h"
#include "l10n/app_language.h"
#include "ui/feedback.h"
#include "ui/mw_format.h"
#include "wait_for.h"

using namespace devices_fixture;

namespace {

QStringList column(const KeyedListModel& rows, const char* role) {
  QStringList out;
  for (int i = 0; i < rows.count(); ++i) out << plain(rows.value(i, role).toString());
  return out;
}

class DesktopDevices : public ::testing::Test {
 protected:
  void SetUp() override { MwFormat::instance()->setNow(kNow); }
  void TearDown() override {
    MwFormat::instance()->resetNow();
    AppLanguage::instance()->reset();
  }
};

TEST_F(DesktopDevices, HeaderCountsEveryDeviceAndFollowsTheConnectSwitch) {
  auto store = makeStore(repoWith(devices()));
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  EXPECT_EQ(page.countText(), "7 of 9 online");
  EXPECT_TRUE(page.connected());
  EXPECT_EQ(page.connectionText(), "Connected");
  EXPECT_EQ(page.exitStatusText(), "Exit node: off");

  QSignalSpy changed(&page, &DesktopDevicesScreenModel::changed);
  mwtest::await(store->local().setConnected(false));
  EXPECT_GE(changed.size(), 1);
  EXPECT_EQ(page.connectionText(), "Disconnected");

  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(page.countText(), QString::fromUtf8("7 من 9 متصلة"));
}

TEST_F(DesktopDevices, TableListsThisDeviceFirstAndWaitingDevicesLast) {
  auto store = makeStore(repoWith(devices()));
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  const KeyedListModel& rows = *page.rows();
  EXPECT_EQ(column(rows, "name"), (QStringList{"desk", "pi-hole", "laptop-2", "NAS Box", "work-pc",
                                               "living-room", "ipad", "pixel", "new-box"}));
  EXPECT_TRUE(rows.value(0, "thisDevice").toBool());
  EXPECT_EQ(rows.value(0, "connection").toString(), QString::fromUtf8("—"));
  EXPECT_TRUE(rows.value(8, "waiting").toBool());
  const int laptop = rows.indexOf("d-laptop");
  EXPECT_EQ(plain(rows.value(laptop, "connection").toString()),
            QString::fromUtf8("● Direct · 12 ms"));
  EXPECT_EQ(rows.value(laptop, "connectionTone").toInt(), static_cast<int>(MwTone::Green));
  EXPECT_EQ(rows.value(laptop, "shared").toString(), QString::fromUtf8("2 friends · 3 ports"));
  EXPECT_EQ(plain(rows.value(laptop, "accessibleName").toString()),
            QString::fromUtf8("laptop-2, Direct · 12 ms"));
  EXPECT_EQ(rows.value(0, "accessibleName").toString(), "desk, This device");
  const int nas = rows.indexOf("d-nas");
  EXPECT_EQ(rows.value(nas, "roles").toString(), QString::fromUtf8("Exit · Subnet"));
  EXPECT_EQ(rows.value(nas, "connectionTone").toInt(), static_cast<int>(MwTone::Amber));
  const int tv = rows.indexOf("d-tv");
  EXPECT_EQ(rows.value(tv, "rolesTone").toInt(), static_cast<int>(MwTone::Violet));
  const int pixel = rows.indexOf("d-phone");
  EXPECT_EQ(rows.value(pixel, "nameTone").toInt(), static_cast<int>(MwTone::Muted));
  EXPECT_EQ(rows.value(pixel, "connectionTone").toInt(), static_cast<int>(MwTone::Red));
  EXPECT_EQ(rows.value(pixel, "rolesTone").toInt(), static_cast<int>(MwTone::Muted));
}

TEST_F(DesktopDevices, MeshLeavesOutThisDeviceAndWaitingOnesAndDrawsUnknownByOnline) {
  auto store = makeStore(repoWith(devices()));
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  const QVariantMap self = page.meshSelf().toMap();
  EXPECT_EQ(self.value("id"), "d-desk");
  EXPECT_EQ(plain(self.value("subLabel").toString()), QString::fromUtf8("you · 100.101.0.2"));
  using mw::ui::mesh::Status;
  QStringList ids;
  std::vector<Status> statuses;
  for (const auto& n : page.meshPeers().nodes()) {
    ids << n.id;
    statuses.push_back(n.status);
  }
  EXPECT_EQ(ids, (QStringList{"d-pi", "d-laptop", "d-nas", "d-work", "d-tv", "d-ipad", "d-phone"}));
  EXPECT_EQ(statuses,
            (std::vector<Status>{Status::direct, Status::direct, Status::relay, Status::relay,
                                 Status::direct, Status::offline, Status::offline}));
  EXPECT_EQ(page.meshLabel(), "Mesh map: 2 direct, 2 through a relay, 2 offline");

  // Without this device resolved every approved device is a peer.
  auto unresolved = makeStore(repoWith(devices()), std::nullopt);
  page.setStore(unresolved.get());
  EXPECT_FALSE(page.meshSelf().isValid());
  EXPECT_EQ(page.meshPeers().size(), 8);
  EXPECT_FALSE(page.rows()->value(0, "thisDevice").toBool());
}

TEST_F(DesktopDevices, SelectionFallsBackToTheFirstOtherDeviceThenToThisOne) {
  auto store = makeStore(repoWith(devices()));
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  const struct {
    QString selected;
    QString current;
  } cases[] = {{{}, "d-pi"}, {"d-nas", "d-nas"}, {"d-gone", "d-pi"}, {"d-desk", "d-desk"}};
  for (const auto& c : cases) {
    page.setSelectedId(c.selected);
    EXPECT_EQ(page.currentId(), c.current) << c.selected.toStdString();
  }

  auto alone = makeStore(repoWith({devices().first()}));
  page.setStore(alone.get());
  page.setSelectedId({});
  EXPECT_EQ(page.currentId(), "d-desk");

  // Clicks go to the shell; the defaults are not reported.
  QSignalSpy select(&page, &DesktopDevicesScreenModel::select);
  page.choose("d-laptop");
  ASSERT_EQ(select.size(), 1);
  EXPECT_EQ(select[0][0].toString(), "d-laptop");
}

TEST_F(DesktopDevices, SearchFiltersOnlyTheTable) {
  auto store = makeStore(repoWith(devices()));
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  page.setSelectedId("d-nas");
  const MeshNodeList peers = page.meshPeers();
  QSignalSpy meshChanged(&page, &DesktopDevicesScreenModel::meshChanged);
  const struct {
    QString query;
    QStringList names;
  } cases[] = {
      {"  LAPTOP ", {"laptop-2"}},
      {"   ",
       {"desk", "pi-hole", "laptop-2", "NAS Box", "work-pc", "living-room", "ipad", "pixel",
        "new-box"}},
      {"PIXEL", {"pixel"}},
      {"nas-box.mesh", {"NAS Box"}},
      {"100.101.0.45", {"pi-hole"}},
      {"zzz", {}},
  };
  for (const auto& c : cases) {
    page.setQuery(c.query);
    EXPECT_EQ(column(*page.rows(), "name"), c.names) << c.query.toStdString();
    EXPECT_EQ(page.currentId(), "d-nas");
    EXPECT_EQ(page.meshPeers(), peers);
    // Filtering reads the store's sorted records in place, copying none.
    EXPECT_EQ(page.shownDevices().constData(), store->sortedDevices().constData());
  }
  EXPECT_EQ(meshChanged.size(), 0);
  page.setQuery(" zzz ");
  EXPECT_EQ(page.noMatchText(), QString::fromUtf8("No devices match “ zzz ”"));
  page.setQuery("pi");
  EXPECT_EQ(page.noMatchText(), QString());
}

// Every row value, for comparing a page with one built from scratch.
QList<QVariantList> table(const KeyedListModel& rows) {
  const QList<QByteArray> roles = rows.roleNames().values();
  QList<QVariantList> out;
  for (int i = 0; i < rows.count(); ++i) {
    QVariantList values;
    for (const QByteArray& role : roles) values << rows.value(i, QString::fromUtf8(role));
    out << values;
  }
  return out;
}

TEST_F(DesktopDevices, CellsAreRedoneForAChangedDeviceAMinuteOrALanguage) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  const auto fresh = [&] {
    DesktopDevicesScreenModel other;
    other.setStore(store.get());
    other.setQuery(page.query());
    return std::pair(table(*other.rows()), other.meshPeers());
  };
  QSignalSpy mesh(&page, &DesktopDevicesScreenModel::meshChanged);
  QSignalSpy cells(page.rows(), &KeyedListModel::dataChanged);

  // The same records again, parsed anew: nothing to tell.
  mwtest::await(store->refresh());
  EXPECT_EQ(mesh.size(), 0);
  EXPECT_EQ(cells.size(), 0);

  // One device's ping changes: its row and node, and only those.
  QList<Device> changed = devices();
  for (Device& d : changed)
    if (d.id() == "d-laptop")
      d = Device::fromJson(DeviceJson{}
                               .id("d-laptop")
                               .name("laptop-2")
                               .meshIp("100.64.0.2")
                               .online()
                               .connection(ConnectionJson("direct").rttMs(40)));
  repo->answer("devices", changed);
  mwtest::await(store->refresh());
  EXPECT_EQ(plain(page.rows()->value(page.rows()->indexOf("d-laptop"), "connection").toString()),
            QString::fromUtf8("● Direct · 40 ms"));
  EXPECT_EQ(mesh.size(), 1);
  EXPECT_EQ(cells.size(), 1);
  EXPECT_EQ(std::pair(table(*page.rows()), page.meshPeers()), fresh());

  // A keystroke an hour later shows the times of that hour; so does a
  // change of language.
  MwFormat::instance()->setNow(kNow.addSecs(3600));
  page.setQuery("i");
  EXPECT_EQ(std::pair(table(*page.rows()), page.meshPeers()), fresh());
  AppLanguage::instance()->setChosenCode(QStringLiteral("ar"));
  EXPECT_EQ(std::pair(table(*page.rows()), page.meshPeers()), fresh());
}

// The fixture's devices with one record's fields replaced.
QList<Device> devicesWith(const char* id, const DeviceJson& fields) {
  QList<Device> out;
  for (DeviceJson record : deviceRecords()) {
    if (record.id() == id) record.update(fields);
    out.append(Device::fromJson(record));
  }
  return out;
}

// A search typed and erased a letter at a time, with refreshes between the
// keys that rename, add and drop devices: after each step the table is the
// one a page built from scratch lists for that search.
TEST_F(DesktopDevices, ASearchTypedLetterByLetterListsWhatAFreshPageLists) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  QList<Device> renamed =
      devicesWith("d-phone", DeviceJson{}.name("pin-box").fqdn("pin-box.mesh.pruvel"));
  QList<Device> fewer = renamed;
  fewer.removeIf([](const Device& d) { return d.id() == "d-pi"; });
  QList<Device> more = fewer;
  more.append(Device::fromJson(DeviceJson{}.id("d-pipe").name("pipe").online()));
  const struct {
    const char* query;
    const QList<Device>* refresh;  // the list a refresh brings first, if any
  } steps[] = {
      {"p", nullptr},    {"pi", nullptr},   {"pix", nullptr}, {"pi", &renamed}, {"pin", nullptr},
      {"pi", &fewer},    {"pip", &more},    {"p", nullptr},   {"", nullptr},    {"PI ", nullptr},
      {"pin", &renamed}, {"pink", nullptr}, {"", &more},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.query);
    if (step.refresh) {
      repo->answer("devices", *step.refresh);
      mwtest::await(store->refresh());
    }
    page.setQuery(QString::fromUtf8(step.query));
    DesktopDevicesScreenModel fresh;
    fresh.setStore(store.get());
    fresh.setQuery(page.query());
    EXPECT_EQ(column(*page.rows(), "name"), column(*fresh.rows(), "name"));
    EXPECT_EQ(table(*page.rows()), table(*fresh.rows()));
    EXPECT_EQ(page.noMatchText(), fresh.noMatchText());
  }
}

// The keys of the rows each dataChanged named, and the roles it named.
struct Changes {
  QStringList keys;
  QSet<QByteArray> roles;
};
Changes changesOf(const QSignalSpy& spy, const KeyedListModel& rows) {
  Changes out;
  for (const QList<QVariant>& signal : spy) {
    for (int r = signal[0].toModelIndex().row(); r <= signal[1].toModelIndex().row(); ++r)
      out.keys << rows.keyAt(r);
    for (int role : signal[2].value<QList<int>>()) out.roles << rows.roleNames().value(role);
  }
  return out;
}

// A refresh redoes a device's row and node when a field they show changed,
// and only then: the last-seen time counts only where it shows (offline).
// Whatever it keeps, the page equals one built from scratch.
TEST_F(DesktopDevices, ARefreshRedoesOnlyTheDevicesWhoseShownFieldsChanged) {
  const std::string later = iso(kNow.addSecs(-3 * 3600));
  struct Case {
    const char* what;
    const char* id;
    DeviceJson fields;
    QStringList changedRows;
    bool meshChanges;
  } cases[] = {
      {"last seen of an online device", "d-laptop", DeviceJson{}.lastSeenAt(later), {}, false},
      {"last seen of an offline device",
       "d-phone",
       DeviceJson{}.lastSeenAt(later),
       {"d-phone"},
       true},
      {"last seen of an offline device without a connection",
       "d-ipad",
       DeviceJson{}.lastSeenAt(later),
       {"d-ipad"},
       true},
      {"the name", "d-work", DeviceJson{}.name("work-pc-2"), {"d-work"}, true},
      {"the mesh address", "d-work", DeviceJson{}.meshIp("100.64.0.99"), {"d-work"}, false},
      {"the OS version", "d-work", DeviceJson{}.osVersion("Windows 10"), {"d-work"}, false},
      {"the ping",
       "d-laptop",
       DeviceJson{}.connection(ConnectionJson("direct").rttMs(40)),
       {"d-laptop"},
       true},
      {"the relay region",
       "d-work",
       DeviceJson{}.connection(ConnectionJson("relay").relayRegion("lon")),
       {"d-work"},
       true},
      {"the roles", "d-work", DeviceJson{}.exitNode(), {"d-work"}, false},
      {"the share summary", "d-work", DeviceJson{}.shareSummary(4), {"d-work"}, false},
      {"approval", "d-new", DeviceJson{}.approved(), {"d-new"}, true},
      {"a field no cell shows", "d-work", DeviceJson{}.endpoint("198.51.100.1:41641"), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto repo = repoWith(devices());
    auto store = makeStore(repo);
    DesktopDevicesScreenModel page;
    page.setStore(store.get());
    QSignalSpy mesh(&page, &DesktopDevicesScreenModel::meshChanged);
    QSignalSpy cells(page.rows(), &KeyedListModel::dataChanged);

    repo->answer("devices", devicesWith(c.id, c.fields));
    mwtest::await(store->refresh());

    DesktopDevicesScreenModel fresh;
    fresh.setStore(store.get());
    EXPECT_EQ(table(*page.rows()), table(*fresh.rows()));
    EXPECT_EQ(page.meshPeers(), fresh.meshPeers());
    EXPECT_EQ(page.columnNeeds(), fresh.columnNeeds());
    EXPECT_EQ(changesOf(cells, *page.rows()).keys, c.changedRows);
    EXPECT_EQ(mesh.size(), c.meshChanges ? 1 : 0);
  }
}

// No cell shows the DNS name, but the search reads it: a refresh that
// changes only that name moves no cell, and the search finds the device by
// the new name, and no longer by the old.
TEST_F(DesktopDevices, ARefreshThatChangesOnlyTheDnsNameIsSearchedByTheNewName) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  page.setQuery(QStringLiteral("vault"));
  EXPECT_EQ(page.rows()->count(), 0);
  QSignalSpy cells(page.rows(), &KeyedListModel::dataChanged);
  QSignalSpy mesh(&page, &DesktopDevicesScreenModel::meshChanged);

  repo->answer("devices", devicesWith("d-nas", DeviceJson{}.fqdn("vault.mesh.pruvel")));
  mwtest::await(store->refresh());
  EXPECT_EQ(column(*page.rows(), "name"), QStringList{"NAS Box"});
  EXPECT_EQ(cells.size(), 0);
  EXPECT_EQ(mesh.size(), 0);
  page.setQuery(QStringLiteral("nas-box.mesh"));
  EXPECT_EQ(page.rows()->count(), 0);
}

// A list of thousands as a refresh of round `round` brings it: every ping
// moves, and with it the order.
QList<Device> thousands(int round) {
  QList<Device> out;
  for (int i = 0; i < DesktopDevicesScreenModel::kFormatAsideFrom + 100; ++i)
    out.append(Device::fromJson(
        DeviceJson{}
            .id("d" + std::to_string(10000 + i))
            .name("host-" + std::to_string(i))
            .meshIp("100.64." + std::to_string(i / 250) + "." + std::to_string(i % 250))
            .online()
            .approved()
            .connection(ConnectionJson("direct").rttMs(1 + (i * 7 + round) % 90))));
  return out;
}

// A change of a list of thousands is formatted on a worker while the page
// shows the rows it had; what lands is what a page built from scratch shows,
// also when a second refresh comes before the first landed; a page gone
// before its rows land is no fault.
TEST_F(DesktopDevices, AChangeOfThousandsLandsFromAWorkerAsAFreshPageShowsIt) {
  auto repo = repoWith(thousands(0));
  auto store = makeStore(repo);
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  const auto shows = [&](DesktopDevicesScreenModel& other) {
    return std::tuple(table(*other.rows()), other.meshPeers(), other.columnNeeds(),
                      other.meshLabel());
  };
  ASSERT_EQ(page.rows()->count(), thousands(0).size());
  for (const int round : {1, 2}) {
    SCOPED_TRACE(round);
    repo->answer("devices", thousands(round));
    mwtest::await(store->refresh());
    if (round == 2) {
      repo->answer("devices", thousands(3));
      mwtest::await(store->refresh());
    }
    DesktopDevicesScreenModel other;
    other.setStore(store.get());
    const auto expected = shows(other);
    // Waits on one row's text: comparing thousands of rows at every turn
    // would cost more than the formatting.
    const auto firstConnection = [&](DesktopDevicesScreenModel& other) {
      return other.rows()->value(other.rows()->indexOf("d10000"), "connection");
    };
    EXPECT_TRUE(mwtest::waitForEq([&] { return firstConnection(page); }, firstConnection(other)));
    QThreadPool::globalInstance()->waitForDone();
    mwtest::drainQueued();
    EXPECT_EQ(shows(page), expected);
  }

  auto gone = std::make_unique<DesktopDevicesScreenModel>();
  gone->setStore(store.get());
  repo->answer("devices", thousands(4));
  mwtest::await(store->refresh());
  gone.reset();
  QThreadPool::globalInstance()->waitForDone();
  mwtest::drainQueued();
}

// When the minute turns, on a refresh or a keystroke, only the texts that
// show the time change: the offline devices' connection (and the name read
// out with it) and the sub-labels of their nodes.
TEST_F(DesktopDevices, AMinuteTurnChangesOnlyTheTimeTexts) {
  for (bool keystroke : {false, true}) {
    SCOPED_TRACE(keystroke ? "a keystroke" : "a refresh");
    MwFormat::instance()->setNow(kNow);
    auto repo = repoWith(devices());
    auto store = makeStore(repo);
    DesktopDevicesScreenModel page;
    page.setStore(store.get());
    const std::vector<mw::ui::mesh::Node> nodesBefore = page.meshPeers().nodes();
    QSignalSpy mesh(&page, &DesktopDevicesScreenModel::meshChanged);
    QSignalSpy cells(page.rows(), &KeyedListModel::dataChanged);

    MwFormat::instance()->setNow(kNow.addSecs(3600));
    if (keystroke)
      page.setQuery(QStringLiteral(" "));
    else
      mwtest::await(store->refresh());

    const Changes changes = changesOf(cells, *page.rows());
    EXPECT_EQ(changes.keys, (QStringList{"d-ipad", "d-phone"}));
    EXPECT_EQ(changes.roles, (QSet<QByteArray>{"connection", "accessibleName"}));
    EXPECT_EQ(plain(page.rows()->value(page.rows()->indexOf("d-phone"), "connection").toString()),
              QString::fromUtf8("● Offline · 3 h"));
    EXPECT_EQ(mesh.size(), 1);
    QStringList relabelled;
    const std::vector<mw::ui::mesh::Node>& nodes = page.meshPeers().nodes();
    ASSERT_EQ(nodes.size(), nodesBefore.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(nodes[i].id, nodesBefore[i].id);
      if (nodes[i].subLabel != nodesBefore[i].subLabel) relabelled << nodes[i].id;
    }
    EXPECT_EQ(relabelled, (QStringList{"d-ipad", "d-phone"}));
    DesktopDevicesScreenModel fresh;
    fresh.setStore(store.get());
    fresh.setQuery(page.query());
    EXPECT_EQ(table(*page.rows()), table(*fresh.rows()));
    EXPECT_EQ(page.meshPeers(), fresh.meshPeers());
  }
}

TEST_F(DesktopDevices, ContentWaitsForTheFirstLoadAndBannerNeedsALoadedStore) {
  DesktopDevicesScreenModel page;
  EXPECT_EQ(page.content(), DesktopDevicesScreenModel::Content::Loading);

  // A first refresh that brings no device list: the banner, and no claim
  // that the account has no devices.
  auto failingRepo = repoWith({});
  failingRepo->fail("devices", "network");
  auto failing = makeStore(failingRepo);
  page.setStore(failing.get());
  EXPECT_TRUE(page.showBanner());
  EXPECT_EQ(page.content(), DesktopDevicesScreenModel::Content::None);
  failingRepo->answer("devices", QList<Device>{});
  mwtest::await(failing->refresh());
  EXPECT_FALSE(page.showBanner());
  EXPECT_EQ(page.content(), DesktopDevicesScreenModel::Content::Empty);

  auto emptyRepo = repoWith({});
  auto empty = makeStore(emptyRepo);
  page.setStore(empty.get());
  EXPECT_EQ(page.content(), DesktopDevicesScreenModel::Content::Empty);
  EXPECT_FALSE(page.showBanner());
  EXPECT_EQ(page.noMatchText(), QString());

  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  page.setStore(store.get());
  EXPECT_EQ(page.content(), DesktopDevicesScreenModel::Content::Devices);
  repo->fail("devices", "network");
  mwtest::await(store->refresh());
  EXPECT_TRUE(page.showBanner());
  EXPECT_EQ(page.rows()->count(), 9);
}

// An outage reads as one: the banner stays while the refreshes after the
// first failure run, until one ends without a failure. Before any device
// list came there is no "last data" and no count to show: the banner says
// what failed.
TEST_F(DesktopDevices, TheBannerHoldsThroughAnOutageAndNamesAFirstFailure) {
  DesktopDevicesScreenModel page;
  auto repo = repoWith({});
  repo->fail("devices", "network");
  auto store = makeStore(repo);
  page.setStore(store.get());
  ASSERT_TRUE(page.showBanner());
  EXPECT_EQ(page.bannerText(), "Can’t reach the server. Check the address and your connection.");
  EXPECT_FALSE(page.countShown());

  repo->answer("devices", devices());
  repo->succeed("devices");
  repo->hold = true;
  auto running = store->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return store->refreshing(); }));
  EXPECT_TRUE(page.showBanner());  // the server has not answered yet
  repo->hold = false;
  repo->release();
  mwtest::await(std::move(running));
  EXPECT_FALSE(page.showBanner());
  EXPECT_TRUE(page.countShown());

  repo->fail("devices", "timeout");
  mwtest::await(store->refresh());
  EXPECT_EQ(page.bannerText(), "Couldn’t refresh — showing the last data.");
  repo->hold = true;
  auto again = store->refresh();
  ASSERT_TRUE(mwtest::waitFor([&] { return store->refreshing(); }));
  EXPECT_TRUE(page.showBanner());
  repo->hold = false;
  repo->release();
  mwtest::await(std::move(again));
  EXPECT_TRUE(page.showBanner());  // it failed again
}

class SelectedPanel : public DesktopDevices {
 protected:
  void SetUp() override {
    DesktopDevices::SetUp();
    Feedback::instance()->attachMessenger(&messenger);
    Feedback::instance()->hideSnack();
  }
  void TearDown() override {
    Feedback::instance()->detachMessenger(&messenger);
    DesktopDevices::TearDown();
  }
  QObject messenger;
};

TEST_F(SelectedPanel, ShowsTilesRolesAndSharing) {
  auto store = makeStore(repoWith(devices()));
  SelectedPanelModel panel;
  panel.setStore(store.get());
  EXPECT_FALSE(panel.found());

  panel.setDeviceId("d-nas");
  EXPECT_EQ(panel.endpoint(), QString::fromUtf8("—"));
  EXPECT_EQ(panel.keyExpires(), "expired");
  const KeyedListModel& pills = *panel.pills();
  QStringList texts;
  for (int i = 0; i < pills.count(); ++i) {
    texts << plain(pills.value(i, "text").toString());
    EXPECT_EQ(pills.value(i, "tone").toInt(), static_cast<int>(MwTone::Cyan)) << i;
  }
  EXPECT_EQ(texts, (QStringList{"Exit node", "Subnet 192.168.1.0/24", "Subnet 10.0.0.0/24"}));
  EXPECT_FALSE(pills.value(0, "mono").toBool());
  EXPECT_TRUE(pills.value(1, "mono").toBool());
  EXPECT_TRUE(panel.showExitRow());
  EXPECT_TRUE(panel.exitOn());
  EXPECT_EQ(panel.sharingText(), "Not shared with anyone");
  EXPECT_TRUE(panel.canPing());

  panel.setDeviceId("d-laptop");
  EXPECT_EQ(panel.endpoint(), "203.0.113.7:41641");
  EXPECT_EQ(panel.keyExpires(), "in 20 days");
  EXPECT_EQ(pills.count(), 0);
  EXPECT_FALSE(panel.showExitRow());
  EXPECT_EQ(panel.sharingText(), "Shared with sam and Rana");
  ASSERT_EQ(panel.sharedUsers()->count(), 2);
  EXPECT_EQ(panel.sharedUsers()->value(1, "name"), "Rana");

  panel.setDeviceId("d-tv");
  EXPECT_EQ(panel.keyExpires(), "never");
  ASSERT_EQ(pills.count(), 1);
  EXPECT_EQ(pills.value(0, "tone").toInt(), static_cast<int>(MwTone::Violet));

  panel.setDeviceId("d-desk");
  EXPECT_TRUE(panel.thisDevice());
  EXPECT_FALSE(panel.canPing());
  EXPECT_EQ(panel.subLine(), QString::fromUtf8("Windows 11 · always on"));
  // The exit switch stays on offer for this device.
  EXPECT_TRUE(panel.showExitRow());
  EXPECT_FALSE(panel.exitOn());
  EXPECT_EQ(panel.exitHelp(), "Exit node is off: nobody can use this device as an exit node.");
}

TEST_F(SelectedPanel, ExitSwitchPatchesOnlyTheRoleAndReportsFailure) {
  auto repo = repoWith(devices());
  auto store = makeStore(repo);
  SelectedPanelModel panel;
  panel.setStore(store.get());
  panel.setDeviceId("d-desk");
  panel.setExitNode(true);
  ASSERT_TRUE(mwtest::waitFor([&] { return repo->last("updateDevice") != nullptr; }));
  const auto* call = repo->last("updateDevice");
  EXPECT_EQ(call->args, (QStringList{"d-desk", R"({"exit_node_enabled":true})"}));
  EXPECT_FALSE(Feedback::instance()->snackShown());

  repo->fail("updateDevice", "forbidden");
  panel.setExitNode(false);
  ASSERT_TRUE(mwtest::waitFor([] { return Feedback::instance()->snackError(); }));
  EXPECT_EQ(Feedback::instance()->snackText(), "failed: updateDevice");
  EXPECT_FALSE(panel.exitOn());
}

// The columns stand at the shares 26 : 13 : 15 : 19 : 14 : 16; a column
// whose widest cell needs more takes what the others can spare, and none
// gives up more than it can.
TEST(DevicesTableColumns, ShortColumnsTakeWhatTheOthersSpare) {
  const double w = 1030;  // shares 260, 130, 150, 190, 140, 160
  struct Case {
    const char* name;
    QList<qreal> needs;
    QList<qreal> expected;
  } cases[] = {
      {"no needs: the shares", {}, {260, 130, 150, 190, 140, 160}},
      {"all fit: the shares", {200, 120, 100, 180, 40, 40}, {260, 130, 150, 190, 140, 160}},
      // The address and the connection lack 20 and 10; ROLES and SHARED,
      // dashes, spare 100 and 120 and give 30 between them, 100 : 120.
      {"an address beside empty columns",
       {260, 150, 150, 200, 40, 40},
       {260, 150, 150, 200, 140 - 100 * 30.0 / 220, 160 - 120 * 30.0 / 220}},
      // Lacking more than all can spare: the others shrink to their needs and
      // the short ones share the 80 px left evenly.
      {"more lacking than spare",
       {360, 130, 150, 490, 100, 120},
       {260 + 40, 130, 150, 190 + 40, 100, 120}},
      // The address lacks 20, the name 160, the others spare 120: the address
      // is made whole, the name takes the other 100 and elides.
      {"an address a little short beside a long name",
       {420, 150, 110, 190, 100, 120},
       {360, 150, 110, 190, 100, 120}},
      // Three short: the 70 px go 10 to the one lacking 10, then 30 each.
      {"the least lacking first, the rest evenly",
       {300, 140, 150, 290, 100, 130},
       {290, 140, 150, 220, 100, 130}},
      {"a need that is not a number counts as none",
       {std::numeric_limits<double>::quiet_NaN(), 130, 150, 230, 140, 160},
       {220, 130, 150, 230, 140, 160}},
  };
  for (const Case& c : cases) {
    const QList<qreal> got = DevicesTable::widths(w, c.needs);
    ASSERT_EQ(got.size(), 6) << c.name;
    double total = 0;
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.name << ", column " << i;
      total += got[i];
    }
    EXPECT_NEAR(total, w, 1e-9) << c.name;
  }
}

// The needs follow every device, whatever the search shows, and a longer
// address widens its column.
TEST_F(DesktopDevices, ColumnNeedsFollowEveryDeviceNotTheSearch) {
  auto store = makeStore(repoWith(devices()));
  DesktopDevicesScreenModel page;
  page.setStore(store.get());
  const QList<qreal> all = page.columnNeeds();
  ASSERT_EQ(all.size(), 6);
  for (qreal need : all) EXPECT_GT(need, 24);
  page.setQuery(QStringLiteral("no device is called this"));
  EXPECT_EQ(page.rows()->count(), 0);
  EXPECT_EQ(page.columnNeeds(), all);
  // A longer address widens its column's need.
  const auto addressNeed = [](const char* ip) {
    auto one = makeStore(
        repoWith({Device::fromJson(DeviceJson{}.id("d-lab").name("lab").meshIp(ip).approved())}));
    DesktopDevicesScreenModel model;
    model.setStore(one.get());
    return model.columnNeeds()[1];
  };
  EXPECT_GT(addressNeed("100.101.200.254"), addressNeed("100.101.0.2"));
}

TEST_F(SelectedPanel, NameAndChipShareTheIdentityRow) {
  struct Case {
    double available, name, chip, expected;
  } cases[] = {
      {300, 100, 120, 120},  // both fit: the chip as it is
      {300, 140, 180, 160},  // the name keeps what it needs, the chip elides
      {300, 600, 120, 120},  // a long name elides beside a narrow chip
      {300, 600, 260, 150},  // both long: each elides at half
      {300, 60, 280, 240},   // a short name leaves the chip the rest
      {0, 100, 120, 0},      // no room: no chip width, never a negative one
      {-20, 100, 120, 0},
  };
  for (const Case& c : cases) {
    const double chip = SelectedPanelModel::chipWidth(c.available, c.name, c.chip);
    EXPECT_DOUBLE_EQ(chip, c.expected) << c.available << " " << c.name << " " << c.chip;
    if (c.available > 0) {
      EXPECT_LE(std::min(c.name, c.available - chip) + chip, c.available);
    }
  }
}

}  // namespace
