#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QVariant>

#include <memory>
#include <optional>

#include "ui/widgets/latest_on_worker.h"
#include "ui/widgets/mesh_dashes_node.h"
#include "ui/widgets/mesh_layout.h"
#include "ui/widgets/mesh_map_layout.h"
#include "ui/widgets/mesh_map_scene.h"
#include "ui/widgets/mesh_nodes.h"

// The drawn part of the mesh map as a scene item: one of its layers, its
// hover and its taps. Nodes are given as mesh_nodes.h says; `peers` is a
// list of maps or a MeshNodeList that a view-model built.
//
// The map is three layers of this item with the moving parts between them
// (mesh_map_scene.h): `Links`, the still picture of the whole map (lines,
// nodes and labels); `Dashes`, the direct lines' moving dashes, one node
// drawn again for each `dashShift` (see mesh_dashes_node.h); and, over the
// self node's halo that the MeshMap view animates as a scene item from
// `selfCentre`, `Nodes`, the nodes and labels within the halo's square,
// which also takes hover and taps. `animated` is set by the view while
// animations are allowed. The `Nodes` layer lays the map out
// (mesh_map_layout.h) and keeps the selection and hover; the others draw
// its layout and marks (`source`).
//
// Each layer paints into a picture that it hands to the scene graph and keeps
// no copy of: a painted item would hold its picture twice on the software
// backend (its own and its texture's), and a picture and its texture on the
// others, which for a map as wide as the page is a megabyte or more each.
// A large map is laid out and its pictures painted on a worker thread
// (latest_on_worker.h), from a copy of what they show, so the page's other
// items are drawn meanwhile; `painting` holds while the picture shown is not
// the latest (none yet, or stale).
class MeshMapCanvas : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant selfNode READ selfNode WRITE setSelfNode NOTIFY nodesChanged)
  Q_PROPERTY(QVariant peers READ peers WRITE setPeers NOTIFY nodesChanged)
  Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
  Q_PROPERTY(QString hoveredId READ hoveredId NOTIFY hoveredIdChanged)
  Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)
  Q_PROPERTY(Part part READ part WRITE setPart NOTIFY partChanged)
  // The layer whose layout this one draws (the `Nodes` layer's item); none:
  // its own, from its own nodes.
  Q_PROPERTY(MeshMapCanvas* source READ source WRITE setSource NOTIFY sourceChanged)
  // How far the direct lines' dashes have moved from the self node, in
  // canvas units (the `Dashes` layer's only input per frame).
  Q_PROPERTY(double dashShift READ dashShift WRITE setDashShift NOTIFY dashShiftChanged)
  // The self node's centre in item pixels; hasSelf says whether there is one.
  Q_PROPERTY(QPointF selfCentre READ selfCentre NOTIFY geometryChanged)
  Q_PROPERTY(bool hasSelf READ hasSelf NOTIFY geometryChanged)
  // Item pixels per canvas unit.
  Q_PROPERTY(double unit READ unitScale NOTIFY geometryChanged)
  // The labels and nodes the `Nodes` layer paints, in item pixels, for the
  // checks of what a person sees (layout_check.h): labels as {text, x, y,
  // width, height, implicitWidth, truncated, color, pixelSize, weight},
  // nodes as the rectangles of their discs.
  Q_PROPERTY(QVariantList paintedTexts READ paintedTexts NOTIFY geometryChanged)
  Q_PROPERTY(QVariantList paintedMarks READ paintedMarks NOTIFY geometryChanged)
  Q_PROPERTY(bool painting READ painting NOTIFY paintingChanged)

 public:
  enum class Part { Links, Dashes, Nodes };
  Q_ENUM(Part)

  explicit MeshMapCanvas(QQuickItem* parent = nullptr);

  QVariant selfNode() const { return selfNode_; }
  void setSelfNode(const QVariant& node);
  QVariant peers() const { return QVariant::fromValue(peers_); }
  void setPeers(const QVariant& peers);
  QString selectedId() const { return selectedId_; }
  void setSelectedId(const QString& id);
  QString hoveredId() const { return hoveredId_; }
  bool animated() const { return animated_; }
  void setAnimated(bool animated);
  Part part() const { return part_; }
  void setPart(Part part);
  MeshMapCanvas* source() const { return source_; }
  void setSource(MeshMapCanvas* source);
  double dashShift() const { return dashShift_; }
  void setDashShift(double shift);
  QPointF selfCentre() const;
  bool hasSelf() const { return layout().laid_->hasSelf(); }
  double unitScale() const;
  QVariantList paintedTexts() const;
  QVariantList paintedMarks() const;
  bool painting() const { return painting_; }

  // The peer under a point of the item, or "" (for tests and QML).
  Q_INVOKABLE QString idAt(double x, double y) const;
  // At animation time `t` (seconds): how far the direct lines' dashes have
  // moved from the self node, in canvas units, and the halo's alpha.
  Q_INVOKABLE double dashShiftAt(double t) const;
  Q_INVOKABLE double haloAlphaAt(double t) const;
  // The halo's alpha in the still picture.
  Q_INVOKABLE double stillHaloAlpha() const;

  // Paints the layer in item pixels (tests and the gallery paint it too).
  void paint(QPainter* painter);

 Q_SIGNALS:
  void nodesChanged();
  void selectedIdChanged();
  void hoveredIdChanged();
  void animatedChanged();
  void partChanged();
  void sourceChanged();
  void dashShiftChanged();
  void geometryChanged();
  void paintingChanged();
  // The layout changed (nodes, palette or direction): every layer drawing
  // it paints again. Not emitted for a change that draws nothing new.
  void laidOut();
  void tapped(const QString& id);

 protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The canvas whose layout this layer draws: its source, or itself.
  const MeshMapCanvas& layout() const { return source_ ? *source_ : *this; }
  void relayout();
  // Lays the map out again: at once for a small map, on a worker for a
  // large one, whose last layout stays drawn meanwhile.
  void layOutAnew();
  std::optional<LatestOnWorker<std::shared_ptr<MeshMapLayout>>::Job> layoutJob();
  void layoutLanded(std::shared_ptr<MeshMapLayout> laid);
  void followLayout();
  // Asks for the layer to be painted again: now, in the next frame, for a
  // small map; on a worker for a large one.
  void repaint();
  std::optional<LatestOnWorker<QImage>::Job> paintJob();
  void landed(QImage picture);
  // The dashes' lines no longer fit what is drawn: painted again in the
  // next frame for a small map; on a worker for a large one, whose last
  // lines stay drawn meanwhile.
  void staleDashes();
  std::optional<LatestOnWorker<std::shared_ptr<const mw::ui::mesh::DashPicture>>::Job> dashJob();
  void updatePainting();
  MeshMapScene scene() const;
  QPointF at(QPointF c) const { return layout().laid_->at(c); }
  void setHovered(const QString& id);
  bool rtl() const;

  QVariant selfNode_;
  std::optional<mw::ui::mesh::Node> self_;
  MeshNodeList peers_;
  QString selectedId_;
  QString hoveredId_;
  bool animated_ = false;
  Part part_ = Part::Nodes;
  MeshMapCanvas* source_ = nullptr;
  QMetaObject::Connection sourceLaidOut_;
  QMetaObject::Connection sourceMarked_;
  QMetaObject::Connection sourceHovered_;
  double dashShift_ = 0;
  // The `Dashes` layer's picture of its direct lines; none when stale.
  std::shared_ptr<const mw::ui::mesh::DashPicture> dashPicture_;

  // Laid out once per change of nodes, palette or direction; frames only draw.
  std::shared_ptr<MeshMapLayout> laid_ = std::make_shared<MeshMapLayout>();
  QFont nameFont_;
  QFont subFont_;

  // Whether the picture is painted on a worker, and the one it brought back
  // for the next frame to take; the same for the layout.
  bool onWorker_ = false;
  bool painting_ = false;
  std::optional<QImage> landed_;
  LatestOnWorker<QImage> painter_;
  bool layoutOnWorker_ = false;
  LatestOnWorker<std::shared_ptr<MeshMapLayout>> layouter_;
  LatestOnWorker<std::shared_ptr<const mw::ui::mesh::DashPicture>> dasher_;
};
