/*
 * Describes a game for the catalogue: its texts, port rules, network needs and colours. The member
 * initialisers also serve fromJson, which uses the two colours as its fallbacks.
 */
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include "core/models/port_rule.h"
#include "core/models/shown_text.h"
#include "core/models/wire_enum.h"

enum class GameTopology { host, mesh };

template <>
struct WireEnum<GameTopology> {
  static constexpr std::string_view type = "GameTopology";
  // Kept in the order of the enumerators: names[1], "mesh", belongs to GameTopology::mesh.
  static constexpr std::string_view names[] = {"host", "mesh"};
};

// One game of the catalogue.
class GameProfile {
 public:
  GameProfile() = default;
  static GameProfile fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const QString& name() const { return name_.shown(); }
  const QString& shortName() const { return shortName_.shown(); }
  // A short abbreviation.
  const QString& abbr() const { return abbr_.shown(); }
  const QList<PortRule>& ports() const { return ports_; }
  bool lanBroadcast() const { return lanBroadcast_; }
  GameTopology topology() const { return topology_; }
  // Background and foreground colours as "#RRGGBB".
  const QString& bg() const { return bg_; }
  const QString& fg() const { return fg_; }

 private:
  QString id_;
  ServerText name_;
  ServerText shortName_;
  ServerText abbr_;
  QList<PortRule> ports_;
  bool lanBroadcast_ = false;
  GameTopology topology_ = GameTopology::host;
  // Each colour falls back alone: a reply with only bg set to "#112233" keeps this default for fg.
  QString bg_ = QStringLiteral("#2A1A3A");
  QString fg_ = QStringLiteral("#E9D5FF");
};
