/*
 * Holds the outcome of one ping; by default it is offline, without a time or region.
 */
#pragma once

#include <QString>

#include <optional>

#include "core/models/connection.h"

struct PingResult {
  std::optional<qint64> rttMs;
  ConnectionType type = ConnectionType::offline;
  std::optional<QString> relayRegion;

  friend bool operator==(const PingResult&, const PingResult&) = default;
};
