#pragma once

#include <QMetaType>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/widgets/mesh_layout.h"

// Mesh nodes built in C++ and handed to the map as they are. A page of a
// thousand peers passes one shared list instead of a thousand maps that QML
// would convert to script objects and back on every read. Copies share the
// nodes; two lists are equal when they hold equal nodes.
class MeshNodeList {
 public:
  MeshNodeList() = default;
  explicit MeshNodeList(std::vector<mw::ui::mesh::Node> nodes)
      : nodes_(std::make_shared<const std::vector<mw::ui::mesh::Node>>(std::move(nodes))) {}

  // Nodes as QML gives them: maps {id, name, subLabel, status}, status one
  // of "self", "direct", "relay", "offline"; peers as a list of such maps,
  // as script objects or as a list built in C++.
  static std::optional<mw::ui::mesh::Node> nodeOf(const QVariant& v);
  static MeshNodeList of(const QVariant& v);

  const std::vector<mw::ui::mesh::Node>& nodes() const {
    static const std::vector<mw::ui::mesh::Node> none;
    return nodes_ ? *nodes_ : none;
  }
  qsizetype size() const { return static_cast<qsizetype>(nodes().size()); }
  bool isEmpty() const { return nodes().empty(); }

  friend bool operator==(const MeshNodeList& a, const MeshNodeList& b) {
    if (a.nodes_ == b.nodes_) return true;
    return std::equal(a.nodes().begin(), a.nodes().end(), b.nodes().begin(), b.nodes().end(),
                      [](const mw::ui::mesh::Node& x, const mw::ui::mesh::Node& y) {
                        return x.status == y.status && x.id == y.id && x.name == y.name &&
                               x.subLabel == y.subLabel;
                      });
  }
  friend bool operator!=(const MeshNodeList& a, const MeshNodeList& b) { return !(a == b); }

 private:
  std::shared_ptr<const std::vector<mw::ui::mesh::Node>> nodes_;
};
Q_DECLARE_METATYPE(MeshNodeList)
