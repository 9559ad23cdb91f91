/*
 * Turns a share request into the JSON body that is sent. `CreateShares::toJson` writes the
 * recipient and duration, then passes each item to `shareItemToJson`, which picks the layout by
 * the variant's alternative. Optional values that are unset are written as explicit nulls rather
 * than left out.
 */
#include "core/models/create_shares.h"

#include <nlohmann/json.hpp>

namespace {

// Merges several lambdas into one visitor by inheriting their call operators; `std::visit` then
// picks by overload. An alternative without a matching lambda fails to compile.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// The lambda's explicit reference return type matters: plain `auto` would return a copy, and the
// result would dangle. The reference lives only as long as `item` keeps its alternative.
const QString& shareItemDeviceId(const ShareItem& item) {
  return std::visit([](const auto& i) -> const QString& { return i.deviceId; }, item);
}

nlohmann::ordered_json shareItemToJson(const ShareItem& item) {
  using nlohmann::ordered_json;
  return std::visit(Overloaded{
                        [](const DeviceShareItem& i) {
                          ordered_json j;
                          j["kind"] = "device";
                          j["device_id"] = i.deviceId.toStdString();
                          if (i.ports) {
                            // Starting from an array keeps a set but empty list as [], distinct
                            // from the null that stands for all ports.
                            ordered_json ports = ordered_json::array();
                            for (const auto& rule : *i.ports) ports.push_back(rule.toJson());
                            j["ports"] = std::move(ports);
                          } else {
                            j["ports"] = nullptr;
                          }
                          return j;
                        },
                        [](const SubnetShareItem& i) {
                          ordered_json j;
                          j["kind"] = "subnet";
                          j["device_id"] = i.deviceId.toStdString();
                          j["lan_ip"] = i.lanIp.toStdString();
                          return j;
                        },
                        [](const ExitShareItem& i) {
                          ordered_json j;
                          j["kind"] = "exit_node";
                          j["device_id"] = i.deviceId.toStdString();
                          if (i.dataCapBytes) {
                            j["data_cap_bytes"] = *i.dataCapBytes;
                          } else {
                            j["data_cap_bytes"] = nullptr;
                          }
                          return j;
                        },
                    },
                    item);
}

nlohmann::ordered_json CreateShares::toJson() const {
  nlohmann::ordered_json j;
  j["recipient_id"] = recipientId.toStdString();
  if (durationSeconds) {
    j["duration_seconds"] = *durationSeconds;
  } else {
    j["duration_seconds"] = nullptr;
  }
  // A default JSON value is null, so without `array()` a request with no items would send null
  // instead of [].
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& item : items) list.push_back(shareItemToJson(item));
  j["items"] = std::move(list);
  return j;
}
