#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A change the app sends for one device (PATCH /devices/{id}); an unset
// field leaves that property unchanged. Built with designated initialisers:
//   DevicePatch{.exitAllowLan = false}
struct DevicePatch {
  std::optional<QString> name = std::nullopt;
  std::optional<bool> exitNodeEnabled = std::nullopt;
  std::optional<bool> subnetRouterEnabled = std::nullopt;
  std::optional<bool> exitAllowLan = std::nullopt;

  // Only the fields that are set; no field set gives an empty object.
  nlohmann::ordered_json toJson() const;
};
