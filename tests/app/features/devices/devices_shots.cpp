// The devices pages' scenes of the review shots, over their own account: a
// dozen devices in every state, one of them this PC, and the detail of a
// shared NAS, at the fixture's frozen "now".
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "core/models/auth_key.h"
#include "core/models/device_detail.h"
#include "core/models/me_result.h"
#include "core/navigation/navigator.h"
#include "devices_fixture.h"
#include "features/devices/add_device_dialog_model.h"
#include "records/exit_usage_json.h"
#include "records/lan_device_json.h"
#include "records/port_rule_json.h"
#include "records/share_json.h"
#include "records/share_lan_json.h"
#include "shot_scene.h"

namespace shots {

namespace {

using nlohmann::json;

// Sets the replies the scenes of this document start from; devicesScene hands it to each of them
// as the account. A scene that needs another device list answers "devices" again from its own
// server hook.
void answerDevicesAccount(FakeSessionRepository& r) {
  r.answer(QStringLiteral("devices"), devices_fixture::devices());
  r.answer(QStringLiteral("me"),
           MeResult::fromJson({{"user", devices_fixture::user("u1", "me", "Me")}}));
  // A rule covers a range, so a single port has the same number at both ends: 22 to 22, and 3389
  // to 3389.
  const json ports = json::array({PortRuleJson{}.proto("tcp").from(22).to(22),
                                  PortRuleJson{}.proto("tcp").from(3389).to(3389)});
  // One share of each kind, in two states: an active device share limited to ports, a pending
  // subnet share that names a LAN address, and a pending exit node share. The last two go to the
  // same friend, so grouping by recipient is exercised too.
  const json shares = json::array({ShareJson{}
                                       .id("s1")
                                       .kind("device")
                                       .owner(devices_fixture::user("u1", "me"))
                                       .recipient(devices_fixture::user("u2", "sam", "Sam"))
                                       .status("active")
                                       .ports(ports),
                                   ShareJson{}
                                       .id("s2")
                                       .kind("subnet")
                                       .owner(devices_fixture::user("u1", "me"))
                                       .recipient(devices_fixture::user("u3", "rana", "Rana"))
                                       .status("pending")
                                       .lan(ShareLanJson{}.ip("192.168.1.5").name("box")),
                                   ShareJson{}
                                       .id("s3")
                                       .kind("exit_node")
                                       .owner(devices_fixture::user("u1", "me"))
                                       .recipient(devices_fixture::user("u3", "rana", "Rana"))
                                       .status("pending")});
  r.answerDevice(
      QStringLiteral("d-nas"),
      DeviceDetail::fromJson(
          DeviceJson{}
              .id("d-nas")
              .name("NAS Box")
              .fqdn("nas-box.mesh.pruvel")
              .os("linux")
              .kind("server")
              .meshIp("100.101.12.40")
              .online()
              .connection(ConnectionJson("relay").relayRegion("fra").rttMs(48))
              .exitNode()
              .subnetRouter()
              .routes({"192.168.1.0/24"})
              .exitNodeCapable()
              .subnetRouterCapable()
              .lanDeviceCount(4)
              .trafficToday(2400000000LL, 310000000)
              .shares(shares)
              .lanDevices(json::array({LanDeviceJson{}.ip("192.168.1.5").kind("nas")}))
              .exitUsage(json::array({ExitUsageJson{}
                                          .user(devices_fixture::user("u2", "sam", "Sam"))
                                          .usedBytes(1500000000)
                                          .dataCapBytes(10000000000LL)
                                          .activeNow()}))));
  // An hour from the frozen "now" these scenes show, as the server gives it.
  r.answer(QStringLiteral("createAuthKey"),
           AuthKey::fromJson(
               {{"key", "mwk_3f9a1c7e52d04b88"},
                {"expires_at", devices_fixture::iso(devices_fixture::kNow.addSecs(3600))}}));
}

// A scene of this account, where "desk" is this PC.
Scene devicesScene(const char* name, QSize size, std::function<void()> act = {}) {
  // Designated initialisers must keep the order in which Scene declares its fields, so a new one
  // goes in its declared place. The clock is the same kNow the fixture's dates are counted from,
  // which keeps relative times equal from run to run.
  return {.name = name,
          .size = size,
          .act = std::move(act),
          .account = answerDevicesAccount,
          .host = QStringLiteral("desk"),
          .now = devices_fixture::kNow};
}

// Gives back the action without running it. The lambda keeps the pointer, not a copy of the text,
// so pass a string literal or something else that lives as long as the scene.
std::function<void()> openDevice(const char* id) {
  return [id] { Navigator::instance()->openDevice(QString::fromLatin1(id)); };
}

// Both arguments are captured by value, because the action runs after this call has returned.
std::function<void()> open(RouteType type, QVariantMap args = {}) {
  return [type, args] { Navigator::instance()->open(type, args); };
}

}  // namespace

// Scenes that need more than a size and an action are built first as variables, then copied into
// the returned list. A scene left out of that list is never handed to the caller, even if it is
// built here.
Scenes devicesScenes() {
  // A long name beside a wide connection chip: the name elides.
  Scene longName = devicesScene("devices_desktop_long_name", {1280, 800}, openDevice("d-long"));
  // Adds one device to the usual list. Its id must stay equal to the one given to openDevice
  // above, or the scene would open a device that is not listed. The name is 62 characters long.
  longName.server = [](FakeSessionRepository& r) {
    // A list of the hook's own: appending to it leaves the other scenes' devices as they were.
    QList<Device> list = devices_fixture::devices();
    list.append(
        Device::fromJson(DeviceJson{}
                             .id("d-long")
                             .name("basement-media-server-with-the-very-long-name-nobody-shortened")
                             .fqdn("basement-media-server-with-the-very-long-name.mesh.pruvel")
                             .os("linux")
                             .kind("server")
                             .meshIp("100.101.201.10")
                             .online()
                             .connection(ConnectionJson("relay")
                                             .relayRegion("fra")
                                             .relayName("frankfurt-relay-3")
                                             .rttMs(148))));
    r.answer(QStringLiteral("devices"), list);
  };
  // Forty-character names in the fixed slots of the mesh map: each label
  // elides before it reaches a neighbour.
  Scene longNamesMesh =
      devicesScene("devices_desktop_long_names_mesh", {1280, 800}, openDevice("d-laptop"));
  // Replaces the whole list instead of adding to it, so the map holds exactly these six devices.
  longNamesMesh.server = [](FakeSessionRepository& r) {
    // This PC (found by its host name) and five peers whose names are
    // forty characters long.
    const char* ids[] = {"d-desk", "d-laptop", "d-nas", "d-phone", "d-tv", "d-ipad"};
    // The position in ids decides everything below: 0 is this PC, 2 is reached through a relay,
    // and 3 is offline.
    QList<Device> list;
    int i = 0;
    for (const char* id : ids) {
      const bool self = i == 0;
      // id + 2 skips the "d-" prefix. The suffix alone is forty characters, so whatever precedes
      // it, the cut leaves exactly forty: "laptop" plus the suffix is 46, cut to
      // "laptop-conference-room-media-display-uni". This PC has to stay "desk", the host name the
      // scene gives.
      const std::string name =
          self ? "desk"
               : (std::string(id + 2) + "-conference-room-media-display-unit-four").substr(0, 40);
      list.append(Device::fromJson(
          DeviceJson{}
              .id(id)
              .name(name)
              .fqdn(name + ".mesh.pruvel")
              .os("linux")
              .kind("server")
              .meshIp("100.64.0." + std::to_string(i + 1))
              .online(i != 3)
              .connection(self     ? ConnectionJson("self")
                          : i == 2 ? ConnectionJson("relay").relayRegion("fra").rttMs(148)
                                   : ConnectionJson("direct").rttMs(10 + i))));
      // Moves on only after the device is built, since its name, address and connection all read
      // i.
      ++i;
    }
    r.answer(QStringLiteral("devices"), list);
  };
  // The More menu open over the page.
  Scene phoneMenu = devicesScene("devices_phone_menu", {430, 900}, openDevice("d-nas"));
  // Pressing the button needs the page's root item to search in, which actOn receives and a plain
  // act does not. The tap is raised by signal name, so renaming "tapped" in the QML would still
  // compile. A missing button is only reported on stderr.
  phoneMenu.actOn = [](QQuickItem* root) {
    if (QQuickItem* more = itemNamed(root, "moreButton"))
      QMetaObject::invokeMethod(more, "tapped");
    else
      std::fprintf(stderr, "marrowin_shell_shots: no More button\n");
  };
  // The session's very first refresh fails: no device list has come.
  const auto firstRefreshFails = [](FakeSessionRepository& r) {
    // Shared by the desktop and the phone scene, so both show the same failure.
    r.fail(QStringLiteral("devices"), QStringLiteral("network"));
  };
  // Neither failure scene has an action: without a list there is no device to open.
  Scene firstFailure = devicesScene("devices_desktop_first_refresh_fails", {1280, 800});
  firstFailure.server = firstRefreshFails;
  Scene firstFailurePhone = devicesScene("devices_phone_first_refresh_fails", {430, 900});
  firstFailurePhone.server = firstRefreshFails;
  // Widths of 1280 and 1000 lie above the 900 px at which the screens change, and 430 lies below
  // it, so one device can appear in both layouts.
  return {
      devicesScene("devices_desktop", {1280, 800}, openDevice("d-nas")),
      firstFailure,
      firstFailurePhone,
      devicesScene("devices_desktop_this", {1280, 800}, openDevice("d-desk")),
      devicesScene("devices_desktop_narrow", {1000, 800}),
      longName,
      longNamesMesh,
      devicesScene("devices_search_empty", {1280, 800},
                   [] {
                     // Typed into the field, so the picture shows what was searched.
                     QObject* field = shown("deviceSearch");
                     // Without the field the two calls below have no target, so the scene reports
                     // it and stops there.
                     if (!field) {
                       std::fprintf(stderr, "marrowin_shell_shots: no device search\n");
                       return;
                     }
                     // The property fills the field and the signal passes the query on. Both need
                     // the same text, or the picture would show one search and the result of
                     // another.
                     field->setProperty("text", QStringLiteral("zzz"));
                     QMetaObject::invokeMethod(field, "edited",
                                               Q_ARG(QString, QStringLiteral("zzz")));
                   }),
      devicesScene("devices_rename", {1280, 800},
                   open(RouteType::RenameDeviceDialog, {{QStringLiteral("name"), "NAS Box"}})),
      devicesScene("devices_add", {1280, 800}, open(RouteType::AddDeviceDialog)),
      devicesScene("devices_add_key", {1280, 800},
                   [] {
                     // The dialog must exist before it can be looked up, so settle() stands
                     // between opening it and the search.
                     Navigator::instance()->open(RouteType::AddDeviceDialog);
                     settle();
                     QObject* d = shown("addDeviceDialog");
                     // A missing dialog and a model of another type both end as null here, so the
                     // single check below covers the two.
                     auto* m = d ? d->property("model").value<AddDeviceDialogModel*>() : nullptr;
                     // Asks for a key as the dialog's button would; the account's createAuthKey
                     // reply supplies it, with an hour left.
                     if (m)
                       m->create();
                     else
                       std::fprintf(stderr, "marrowin_shell_shots: no add-device dialog\n");
                   }),
      devicesScene("devices_phone_nas", {430, 900}, openDevice("d-nas")),
      devicesScene("devices_phone_this", {430, 900}, openDevice("d-desk")),
      devicesScene("devices_phone_other", {430, 900}, openDevice("d-ipad")),
      phoneMenu,
  };
}

}  // namespace shots
