// The share page's and sheet's scenes of the review shots, over the shell's
// account: a device worth sharing (both roles, five LAN devices, one shared
// port) and the ways to reach the page's and sheet's states.
#include <nlohmann/json.hpp>

#include "core/navigation/navigator.h"
#include "core/state/app_scope.h"
#include "qt_test_support.h"
#include "records/device_json.h"
#include "records/lan_device_json.h"
#include "records/port_rule_json.h"
#include "records/share_json.h"
#include "records/share_lan_json.h"
#include "shot_scene.h"

namespace shots {

namespace {

using nlohmann::json;

DeviceJson router() {
  return DeviceJson{}
      .id("d1")
      .name("studio-mac")
      .os("macos")
      .kind("desktop")
      .meshIp("100.64.0.2")
      .online()
      .exitNode()
      .subnetRouter()
      .routes(json::array({"192.168.1.0/24"}))
      .exitNodeCapable()
      .subnetRouterCapable();
}

// Gives d1 its roles and detail, then refreshes the store.
void seed() {
  PruvelStore* store = AppScope::installed()->store();
  auto* repo = dynamic_cast<FakeSessionRepository*>(&store->repository());
  if (!repo) return;
  QList<Device> devices = store->devices();
  for (Device& d : devices)
    if (d.id() == QStringLiteral("d1")) d = Device::fromJson(router());
  repo->answer(QStringLiteral("devices"), devices);
  const DeviceJson detail =
      router()
          .lanDevices(json::array({
              LanDeviceJson{}.ip("192.168.1.10").name("synology"),
              LanDeviceJson{}.ip("192.168.1.20").name("printer"),
              LanDeviceJson{}.ip("192.168.1.30").name("hue-bridge").smartHome(),
              LanDeviceJson{}.ip("192.168.1.40").name("camera"),
              LanDeviceJson{}.ip("192.168.1.50").name("tv"),
          }))
          .shares(json::array({
              ShareJson{}.kind("device").ports(json::array({
                  PortRuleJson{}.proto("tcp").from(445).to(445).label("smb"),
                  PortRuleJson{}.proto("udp").from(2456).to(2458).label(nullptr),
              })),
              ShareJson{}.kind("subnet").lan(ShareLanJson{}.ip("192.168.1.10").name("synology")),
              ShareJson{}.kind("subnet").lan(ShareLanJson{}.ip("192.168.1.30").name("hue-bridge")),
          }));
  repo->answerDevice(QStringLiteral("d1"), DeviceDetail::fromJson(detail));
  mwtest::await(store->refresh());
}

// Sharing d1: the page on the desktop, the sheet on the phone.
void openShare() {
  seed();
  Navigator::instance()->share(QStringLiteral("d1"), std::nullopt);
  settle();
}

// The desktop page; `selectedPorts` switches to the port chips.
void openPage(bool selectedPorts = false, bool allLan = false) {
  openShare();
  QObject* model = shown("shareModel");
  if (!model) return;
  if (selectedPorts) QMetaObject::invokeMethod(model, "setAllPorts", Q_ARG(bool, false));
  if (allLan) QMetaObject::invokeMethod(model, "showAllLan");
  settle();
}

void openPortDialog() {
  openPage(true);
  QObject* model = shown("shareModel");
  if (!model) return;
  QMetaObject::invokeMethod(model, "addPort");
  settle();
}

void openPortDialogWithError() {
  openPortDialog();
  if (QObject* field = shown("portField")) field->setProperty("text", QStringLiteral("80-"));
  if (QObject* dialog = shown("AddPortDialog")) {
    QObject* form = dialog->findChild<QObject*>(QStringLiteral("portForm"));
    if (form) form->setProperty("portText", QStringLiteral("80-"));
    QMetaObject::invokeMethod(dialog, "save");
  }
  settle();
}

// The sheet with one of its pickers over it.
std::function<void()> openSheetPicker(const char* method) {
  return [method] {
    openShare();
    if (QObject* model = shown("sheetModel")) QMetaObject::invokeMethod(model, method);
    settle();
  };
}

}  // namespace

Scenes shareScenes() {
  return {
      {.name = "app_desktop_share", .size = {1280, 800}, .act = [] { openPage(); }},
      // Wide enough for the three steps side by side, the limits column too.
      {.name = "app_desktop_share_wide", .size = {1700, 1000}, .act = [] { openPage(); }},
      {.name = "app_desktop_share_ports", .size = {1280, 800}, .act = [] { openPage(true, true); }},
      {.name = "app_desktop_share_port", .size = {1280, 800}, .act = openPortDialog},
      {.name = "app_desktop_share_port_error", .size = {1280, 800}, .act = openPortDialogWithError},
      {.name = "app_phone_share", .size = {430, 900}, .act = openShare},
      {.name = "app_phone_share_lan", .size = {430, 900}, .act = openSheetPicker("pickLan")},
      {.name = "app_phone_share_cap", .size = {430, 900}, .act = openSheetPicker("pickCap")},
  };
}

}  // namespace shots
