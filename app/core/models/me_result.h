#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/models/user.h"

// The account counters that GET /me sends; the app shows none of them.
class MeStats {
 public:
  static MeStats fromJson(const nlohmann::json&) { return MeStats(); }
};

// The answer of GET /me.
class MeResult {
 public:
  MeResult() = default;
  static MeResult fromJson(const nlohmann::json& json);

  const User& user() const { return user_; }
  const MeStats& stats() const { return stats_; }

 private:
  User user_;
  MeStats stats_;
};
