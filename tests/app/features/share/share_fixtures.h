/*
 * Builds records as JSON and parses them with the models' own fromJson, so the tests start from
 * data in the form the app reads. detailOf() joins a device with its LAN devices and shares, and
 * SharesRepository keeps the requests that reach it. ShareFlowTest brings these together for a
 * model: a test sets its answers first and then calls open(), which starts the store and loads.
 */
#pragma once

// Records and stores the sharing tests build on.

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "core/local/mock_local_node.h"
#include "core/models/create_shares.h"
#include "core/models/device.h"
#include "core/models/device_detail.h"
#include "core/models/friend.h"
#include "core/models/share.h"
#include "core/navigation/route_type.h"
#include "core/state/pruvel_store.h"
#include "fake_shell.h"
#include "qt_test_support.h"
#include "records/device_json.h"
#include "records/device_ref_json.h"
#include "records/friend_json.h"
#include "records/lan_device_json.h"
#include "records/port_rule_json.h"
#include "records/share_json.h"
#include "records/share_lan_json.h"
#include "records/user_json.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"
#include "store_page_test.h"
#include "wait_for.h"

namespace sharetest {

using nlohmann::json;
using namespace std::chrono_literals;

// Decodes UTF-8, which the tests need for arrows, dashes and Arabic texts.
inline QString q(const char* s) {
  return QString::fromUtf8(s);
}

// Being capable of a role is separate from having it turned on: by default a device is capable of
// both and has neither. Designated initializers must name the fields in this order.
struct Roles {
  bool subnet = false;
  bool exit = false;
  bool subnetCapable = true;
  bool exitCapable = true;
  const char* kind = "desktop";
};

// The route is present only with the subnet role, and it covers the 192.168.1.x addresses most
// tests use. Every device gets the same mesh address, so tell them apart by id.
inline DeviceJson deviceJson(const char* id, const char* name, Roles r = {}) {
  return DeviceJson{}
      .id(id)
      .name(name)
      .meshIp("100.64.0.7")
      .os("linux")
      .kind(r.kind)
      .online()
      .exitNode(r.exit)
      .subnetRouter(r.subnet)
      .routes(r.subnet ? json::array({"192.168.1.0/24"}) : json::array())
      .exitNodeCapable(r.exitCapable)
      .subnetRouterCapable(r.subnetCapable);
}

inline Device device(const char* id, const char* name, Roles r = {}) {
  return Device::fromJson(deviceJson(id, name, r));
}

inline UserJson userJson(const char* id, const char* name) {
  return UserJson{}
      .id(id)
      .username(QString::fromUtf8(name).toLower().toStdString())
      .displayName(name)
      .avatar(1);
}

inline Friend friendOf(const char* id, const char* name, bool online, int devices = 1) {
  return Friend::fromJson(FriendJson{}
                              .user(userJson(id, name))
                              .online(online)
                              .deviceCount(devices)
                              .lastSeenAt("2026-01-01T10:00:00Z"));
}

inline LanDeviceJson lanJson(const char* ip, const char* name, bool smartHome = false) {
  return LanDeviceJson{}.ip(ip).name(name).smartHome(smartHome);
}

// A null label is written as JSON null, since building a string from a null pointer would be
// undefined.
inline PortRuleJson portJson(const char* proto, int from, int to, const char* label = nullptr) {
  return PortRuleJson{}.proto(proto).from(from).to(to).label(label ? json(label) : json(nullptr));
}

// Null for `ports` means all ports. The id is made from the recipient alone, so two device shares
// with one friend have the same id.
inline ShareJson deviceShare(const char* recipient, const char* deviceId, json ports) {
  return ShareJson{}
      .id(std::string("s-") + recipient)
      .kind("device")
      .recipient(userJson(recipient, recipient))
      .device(DeviceRefJson{}.id(deviceId).name(deviceId))
      .ports(std::move(ports))
      .status("active");
}

// The id joins recipient and LAN address but not the device, so the same address behind two
// devices gives the same id.
inline ShareJson subnetShare(const char* recipient, const char* deviceId, const char* ip,
                             const char* virtualIp) {
  return ShareJson{}
      .id(std::string("l-") + recipient + ip)
      .kind("subnet")
      .recipient(userJson(recipient, recipient))
      .device(DeviceRefJson{}.id(deviceId).name(deviceId))
      .lan(ShareLanJson{}.ip(ip).name(ip).virtualIp(virtualIp))
      .status("active");
}

// Takes the builder by value, so the caller's own copy stays without the LAN devices and shares
// added here.
inline DeviceDetail detailOf(DeviceJson device, json lans = json::array(),
                             json shares = json::array()) {
  return DeviceDetail::fromJson(device.lanDevices(std::move(lans)).shares(std::move(shares)));
}

inline QList<Share> sharesOf(const json& list) {
  QList<Share> out;
  for (const json& s : list) out.append(Share::fromJson(s));
  return out;
}

// Records every request the store sends for new shares.
class SharesRepository : public FakePruvelRepository {
 public:
  QList<CreateShares> sent;
  QCoro::Task<ShareBundle> createShares(CreateShares request) override {
    // Copied before the request is moved on, since the move may leave it empty. Recording first
    // also keeps requests that the base class then fails.
    sent.append(request);
    return FakePruvelRepository::createShares(std::move(request));
  }
};

// A share flow's model over a started store: the tests answer `repo` in
// SetUp; `open()` binds the model to device "d1" and loads it.
template <class Model>
class ShareFlowTest : public StorePageTest<Model, SharesRepository> {
 protected:
  // Each call replaces the model, so a reference from an earlier call is no longer valid.
  Model& open(std::optional<QString> friendId = std::nullopt) {
    this->startStore();
    // A reference, so that the assignment below reaches the base class's member; `this->` is
    // needed because the base depends on the template parameter.
    auto& model = this->model;
    model = std::make_unique<Model>();
    model->setStore(this->store.get());
    model->setDeviceId(q("d1"));
    // Without an id the setter is not called at all, which leaves the choice of friend to the
    // model.
    if (friendId) model->setFriendId(*friendId);
    model->load();
    // A failed load ends the wait too, so a test that expects one need not run into the timeout.
    EXPECT_TRUE(mwtest::waitFor([&] { return model->ready() || model->failed(); }));
    return *model;
  }

  // Holds one route before a dialog opens, so a depth of 2 means that one dialog is up.
  NavigatorStack routes;
};

}  // namespace sharetest
