#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class ReadinessKind { natType, firewall, portOpen, lanBridge, directPaths };

// `failed` is shown in the error colour; the simulator never reports it.
enum class CheckState { ok, warn, failed };

// A room member reached only through a relay.
struct RelayedPeer {
  QString name;
  QString region;

  friend bool operator==(const RelayedPeer&, const RelayedPeer&) = default;
};

struct ReadinessCheck {
  ReadinessKind kind = ReadinessKind::natType;
  CheckState state = CheckState::ok;
  std::optional<QString> detail;
  int directCount = 0;  // directPaths only
  int total = 0;
  QList<RelayedPeer> relayed;

  friend bool operator==(const ReadinessCheck&, const ReadinessCheck&) = default;
};
