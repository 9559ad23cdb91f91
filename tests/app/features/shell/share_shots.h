#pragma once

// The sharing scenes of the shell shots: a device worth sharing (both roles,
// five LAN devices, one shared port) and ways to reach the share page's and
// sheet's states.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <nlohmann/json.hpp>

#include "core/navigation/navigator.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "layout_check.h"
#include "qt_test_support.h"
#include "state/fake_session_repository.h"

namespace shareshots {

using nlohmann::json;

inline json router() {
  return {
      {"id", "d1"},
      {"name", "studio-mac"},
      {"os", "macos"},
      {"kind", "desktop"},
      {"mesh_ip", "100.64.0.2"},
      {"online", true},
      {"roles",
       {{"exit_node", true}, {"subnet_router", true}, {"routes", json::array({"192.168.1.0/24"})}}},
      {"capabilities", {{"exit_node", true}, {"subnet_router", true}}}};
}

// Gives d1 its roles and detail, then refreshes the store.
inline void seed() {
  PruvelStore* store = AppScope::installed()->store();
  auto* repo = dynamic_cast<FakeSessionRepository*>(&store->repository());
  if (!repo) return;
  QList<Device> devices = store->devices();
  for (Device& d : devices)
    if (d.id() == QStringLiteral("d1")) d = Device::fromJson(router());
  repo->answer(QStringLiteral("devices"), devices);
  json detail = router();
  detail["lan_devices"] =
      json::array({{{"ip", "192.168.1.10"}, {"name", "synology"}},
                   {{"ip", "192.168.1.20"}, {"name", "printer"}},
                   {{"ip", "192.168.1.30"}, {"name", "hue-bridge"}, {"smart_home", true}},
                   {{"ip", "192.168.1.40"}, {"name", "camera"}},
                   {{"ip", "192.168.1.50"}, {"name", "tv"}}});
  detail["shares"] = json::array(
      {{{"kind", "device"},
        {"ports",
         json::array({{{"proto", "tcp"}, {"from", 445}, {"to", 445}, {"label", "smb"}},
                      {{"proto", "udp"}, {"from", 2456}, {"to", 2458}, {"label", nullptr}}})}},
       {{"kind", "subnet"}, {"lan", {{"ip", "192.168.1.10"}, {"name", "synology"}}}},
       {{"kind", "subnet"}, {"lan", {{"ip", "192.168.1.30"}, {"name", "hue-bridge"}}}}});
  repo->answerDevice(QStringLiteral("d1"), DeviceDetail::fromJson(detail));
  mwtest::await(store->refresh());
}

// Walks the item tree: items made by loaders and repeaters need not be
// QObject children of the item they sit in.
inline QObject* findIn(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  if (QObject* o = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return o;
  for (QQuickItem* child : item->childItems())
    if (QObject* o = findIn(child, name)) return o;
  return nullptr;
}

inline QObject* find(const char* name) {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* q = qobject_cast<QQuickWindow*>(w))
      if (QObject* o = findIn(q->contentItem(), QLatin1String(name))) return o;
  return nullptr;
}

inline void settle() {
  layoutcheck::settleShown();
}

// The desktop page; `selectedPorts` switches to the port chips.
inline void openPage(bool selectedPorts = false, bool allLan = false) {
  seed();
  Navigator::instance()->share(QStringLiteral("d1"), std::nullopt);
  settle();
  QObject* model = find("shareModel");
  if (!model) return;
  if (selectedPorts) QMetaObject::invokeMethod(model, "setAllPorts", Q_ARG(bool, false));
  if (allLan) QMetaObject::invokeMethod(model, "showAllLan");
  settle();
}

inline void openPortDialogWithError() {
  openPage(true);
  QObject* model = find("shareModel");
  if (!model) return;
  QMetaObject::invokeMethod(model, "addPort");
  settle();
  if (QObject* field = find("portField")) field->setProperty("text", QStringLiteral("80-"));
  if (QObject* dialog = find("AddPortDialog")) {
    QObject* form = dialog->findChild<QObject*>(QStringLiteral("portForm"));
    if (form) form->setProperty("portText", QStringLiteral("80-"));
    QMetaObject::invokeMethod(dialog, "save");
  }
  settle();
}

inline void openSheet() {
  seed();
  Navigator::instance()->share(QStringLiteral("d1"), std::nullopt);
  settle();
}

// The sheet with one of its pickers over it.
inline void openSheetPicker(const char* method) {
  openSheet();
  if (QObject* model = find("sheetModel")) QMetaObject::invokeMethod(model, method);
  settle();
}

}  // namespace shareshots
