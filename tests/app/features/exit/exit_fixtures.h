/*
 * Writes exit records as JSON and runs them through ExitNodes::fromJson, so a test names just the
 * fields it is about.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>

#include "core/models/exit_nodes.h"

// Small builders of exit records for the exit tests.
namespace exitfx {

using nlohmann::json;

// The id doubles as the name, and an exit that is not mine belongs to dana. Without rtt the rtt_ms
// key is absent, which makes the exit an unmeasured one.
inline json exitJson(const char* id, bool mine, bool online, std::optional<int> rtt,
                     const char* type = "direct") {
  json j{{"device", {{"id", id}, {"name", id}}},
         {"owner", {{"id", mine ? "me" : "u2"}, {"username", mine ? "me" : "dana"}}},
         {"mine", mine},
         {"online", online},
         {"connection", {{"type", type}}}};
  if (rtt) j["connection"]["rtt_ms"] = *rtt;
  return j;
}

inline ExitNodes nodes(json mine, json shared, json usingMine = json::array()) {
  return ExitNodes::fromJson({{"mine", mine}, {"shared", shared}, {"using_mine", usingMine}});
}

inline QStringList ids(const QList<ExitNode>& list) {
  QStringList out;
  for (const ExitNode& e : list) out << e.device().id();
  return out;
}

inline QString isoAt(const QDateTime& t) {
  return t.toUTC().toString(Qt::ISODateWithMs);
}

}  // namespace exitfx
