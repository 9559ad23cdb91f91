#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The address the internet sees for one exit route.
struct PublicIp {
  QString ip;
  std::optional<QString> location;
  bool ownIsp = false;  // the PC's own internet connection

  friend bool operator==(const PublicIp&, const PublicIp&) = default;
};

// Route key ("direct" or an exit node's device id) to its address, in order.
using PublicIps = QList<std::pair<QString, PublicIp>>;

// A non-negative hash that is the same on every run (FNV-1a over the UTF-16
// code units): unlike qHash it carries no per-process seed.
quint32 stableHash(const QString& text);
