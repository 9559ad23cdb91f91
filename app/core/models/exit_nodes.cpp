/*
 * Reads the three exit node lists from one JSON object and searches the user's own and the shared
 * nodes together.
 */
#include "core/models/exit_nodes.h"

#include "core/models/json_helpers.h"

ExitNodes ExitNodes::fromJson(const nlohmann::json& json) {
  ExitNodes n;
  n.mine_ = asList(member(json, "mine"), &ExitNode::fromJson);
  n.shared_ = asList(member(json, "shared"), &ExitNode::fromJson);
  n.usingMine_ = asList(member(json, "using_mine"), &ExitUsage::fromJson);
  return n;
}

QList<ExitNode> ExitNodes::all() const {
  return mine_ + shared_;
}

std::optional<ExitNode> ExitNodes::byDeviceId(const std::optional<QString>& id) const {
  if (!id) return std::nullopt;
  // Walks the two lists in the order all() joins them, without building the joined list.
  for (const auto* list : {&mine_, &shared_}) {
    for (const auto& node : *list) {
      if (node.device().id() == *id) return node;
    }
  }
  return std::nullopt;
}
