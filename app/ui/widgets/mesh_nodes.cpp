/*
 * Turns values handed over by QML into mesh nodes: MeshNodeList::of unpacks the list and passes
 * each element to nodeOf, which reads one map.
 */
#include "ui/widgets/mesh_nodes.h"

#include <QJSValue>
#include <QVariantMap>

namespace mesh = mw::ui::mesh;

namespace {

mesh::Status statusOf(const QString& s) {
  if (s == QLatin1String("self")) return mesh::Status::self;
  if (s == QLatin1String("relay")) return mesh::Status::relay;
  if (s == QLatin1String("offline")) return mesh::Status::offline;
  // Any other text, a missing status included, counts as direct.
  return mesh::Status::direct;
}

}  // namespace

std::optional<mesh::Node> MeshNodeList::nodeOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  const QVariantMap m = v.toMap();
  if (m.isEmpty()) return std::nullopt;
  return mesh::Node{m.value(QStringLiteral("id")).toString(),
                    m.value(QStringLiteral("name")).toString(),
                    m.value(QStringLiteral("subLabel")).toString(),
                    statusOf(m.value(QStringLiteral("status")).toString())};
}

MeshNodeList MeshNodeList::of(const QVariant& v) {
  // A list already built in C++ is taken as it is, sharing its nodes.
  if (v.metaType() == QMetaType::fromType<MeshNodeList>()) return v.value<MeshNodeList>();
  const QVariantList maps = v.metaType() == QMetaType::fromType<QJSValue>()
                                ? v.value<QJSValue>().toVariant().toList()
                                : v.toList();
  std::vector<mesh::Node> nodes;
  nodes.reserve(maps.size());
  for (const QVariant& m : maps) {
    // Elements that are null, or not a filled map, are dropped, so later nodes move up an index.
    if (auto n = nodeOf(m)) nodes.push_back(std::move(*n));
  }
  return MeshNodeList(std::move(nodes));
}
