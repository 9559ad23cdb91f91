/*
 * Assembles the account answer by handing its user and stats parts to their own parsers.
 */
#include "core/models/me_result.h"

#include "core/models/json_helpers.h"

MeResult MeResult::fromJson(const nlohmann::json& json) {
  MeResult r;
  r.user_ = User::fromJson(asJson(member(json, "user")));
  r.stats_ = MeStats::fromJson(asJson(member(json, "stats")));
  return r;
}
