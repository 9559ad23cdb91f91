#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/exit_node.h"
#include "core/models/exit_usage.h"

// GET /exit-nodes.
class ExitNodes {
 public:
  ExitNodes() = default;
  static ExitNodes fromJson(const nlohmann::json& json);

  // The user's own exit nodes.
  const QList<ExitNode>& mine() const { return mine_; }
  // Exit nodes that friends share with the user.
  const QList<ExitNode>& shared() const { return shared_; }
  // Friends using the user's exit nodes.
  const QList<ExitUsage>& usingMine() const { return usingMine_; }

  // `mine` followed by `shared`.
  QList<ExitNode> all() const;
  // The first of `all` on that device; the user's own come first.
  std::optional<ExitNode> byDeviceId(const std::optional<QString>& id) const;

 private:
  QList<ExitNode> mine_;
  QList<ExitNode> shared_;
  QList<ExitUsage> usingMine_;
};
