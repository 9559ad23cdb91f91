#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/shown_text.h"
#include "core/models/wire_enum.h"

enum class PingPath { direct, relay };

template <>
struct WireEnum<PingPath> {
  static constexpr std::string_view type = "PingPath";
  static constexpr std::string_view names[] = {"direct", "relay"};
};

class PingCell {
 public:
  PingCell() = default;
  static PingCell fromJson(const nlohmann::json& json);

  qint64 rttMs() const { return rttMs_; }
  PingPath path() const { return path_; }
  std::optional<QString> relayRegion() const { return shown(relayRegion_); }

 private:
  qint64 rttMs_ = 0;
  PingPath path_ = PingPath::direct;
  std::optional<ServerText> relayRegion_;
};

// Pings between the members of a room; row i holds the pings measured from
// user i. Rows may be short and entries may be missing.
class PingMatrix {
 public:
  using Row = QList<std::optional<PingCell>>;

  PingMatrix() = default;
  static PingMatrix fromJson(const nlohmann::json& json);

  // The users in matrix order.
  const QStringList& userIds() const { return userIds_; }
  const QList<Row>& rows() const { return rows_; }

  // The ping from user a to user b, or null when either is unknown or the
  // matrix has no entry there.
  std::optional<PingCell> cell(const QString& a, const QString& b) const;

 private:
  QStringList userIds_;
  QList<Row> rows_;
};
