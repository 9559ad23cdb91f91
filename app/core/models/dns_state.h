#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/models/dns_config.h"

// GET and PUT /dns, POST /dns/restore and the answer of applying a suggestion.
class DnsState {
 public:
  DnsState() = default;
  static DnsState fromJson(const nlohmann::json& json);

  const DnsConfig& config() const { return config_; }
  // An earlier configuration can be restored.
  bool backupAvailable() const { return backupAvailable_; }

 private:
  DnsConfig config_;
  bool backupAvailable_ = false;
};
