/*
 * Tests whether each optional is set, not its value, so an `exitAllowLan` of false is still sent
 * as false.
 */
#include "core/models/device_patch.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json DevicePatch::toJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  if (name) j["name"] = name->toStdString();
  if (exitNodeEnabled) j["exit_node_enabled"] = *exitNodeEnabled;
  if (subnetRouterEnabled) j["subnet_router_enabled"] = *subnetRouterEnabled;
  if (exitAllowLan) j["exit_allow_lan"] = *exitAllowLan;
  return j;
}
