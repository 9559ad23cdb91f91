/*
 * Reads two short device records from JSON; the stub takes only the name and ignores an id.
 */
#include "core/models/device_ref.h"

#include "core/models/json_helpers.h"

DeviceStub DeviceStub::fromJson(const nlohmann::json& json) {
  DeviceStub d;
  d.name_ = asString(member(json, "name"));
  return d;
}

DeviceRef DeviceRef::fromJson(const nlohmann::json& json) {
  DeviceRef d;
  d.id_ = asString(member(json, "id"));
  d.name_ = asString(member(json, "name"));
  return d;
}
