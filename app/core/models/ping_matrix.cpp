/*
 * Parses the ping matrix and looks up single pairs in it. Rows and columns both follow the order
 * of userIds_, so parsing keeps every position, even one that holds no ping.
 */
#include "core/models/ping_matrix.h"

#include "core/models/json_helpers.h"

PingCell PingCell::fromJson(const nlohmann::json& json) {
  PingCell c;
  c.rttMs_ = asInt(member(json, "rtt_ms"));
  c.path_ = enumFrom(member(json, "path"), PingPath::direct);
  c.relayRegion_ = asStringOrNull(member(json, "relay_region"));
  return c;
}

PingMatrix PingMatrix::fromJson(const nlohmann::json& json) {
  PingMatrix m;
  m.userIds_ = asStringList(member(json, "user_ids"));
  const auto& rows = member(json, "rows");
  if (!rows.is_array()) return m;
  m.rows_.reserve(static_cast<qsizetype>(rows.size()));
  for (const auto& element : rows) {
    Row row;
    if (element.is_array()) {
      row.reserve(static_cast<qsizetype>(element.size()));
      for (const auto& entry : element) {
        if (entry.is_object()) {
          row.push_back(PingCell::fromJson(entry));
        } else {
          // A non-object entry still takes its column: in [null, {...}] the ping stays at index 1,
          // where cell() looks for it.
          row.push_back(std::nullopt);
        }
      }
    }
    // An element that is no array becomes an empty row, so later rows keep their user's index.
    m.rows_.push_back(std::move(row));
  }
  return m;
}

std::optional<PingCell> PingMatrix::cell(const QString& a, const QString& b) const {
  const qsizetype i = userIds_.indexOf(a);
  const qsizetype j = userIds_.indexOf(b);
  if (i < 0 || j < 0) return std::nullopt;
  // Nothing ties the size of rows_ to the number of ids, so both indexes are checked before use.
  if (i >= rows_.size() || j >= rows_[i].size()) return std::nullopt;
  return rows_[i][j];
}
