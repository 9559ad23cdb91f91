#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QQuickItem>
#include <QStaticText>
#include <QVariant>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "ui/mw_palette.h"
#include "ui/widgets/mesh_dashes_node.h"
#include "ui/widgets/mesh_layout.h"
#include "ui/widgets/mesh_nodes.h"

// The drawn part of the mesh map: placement, painting, hover and hit test.
// Nodes are maps {id, name, subLabel, status} with status one of "self",
// "direct", "relay", "offline"; `peers` is a list of such maps or a
// MeshNodeList that a view-model built.
//
// The map is two still pictures with the moving parts between them, so a
// frame of its animation repaints neither: the `Links` layer (the lines
// between the nodes and their still dashes) under the `Dashes` layer (the
// direct lines' moving dashes, one node drawn again for each `dashShift`,
// see mesh_dashes_node.h) and the self node's halo, which the MeshMap view
// animates as a scene item from `selfCentre`, and the `Nodes` layer (the
// nodes and their labels) over them, which also takes hover and taps.
// `animated` is set by the view while animations are allowed. The `Nodes`
// layer lays the map out; the others draw its layout (`source`).
//
// Labels are painted last and no line runs through one: both line layers
// leave the box of every label (and a margin round it) empty.
//
// Each layer paints into a picture that it hands to the scene graph and keeps
// no copy of: a painted item would hold its picture twice on the software
// backend (its own and its texture's), and a picture and its texture on the
// others, which for a map as wide as the page is a megabyte or more each.
// A large map's pictures are painted on a worker thread, from a copy of
// what they show, so the page's other items are drawn meanwhile; `painting`
// holds while the picture shown is not the latest (none yet, or stale).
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
  bool hasSelf() const {
    const auto& placed = layout().laid_->placed;
    return !placed.empty() && placed.front().isSelf;
  }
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
  struct Label {
    QStaticText text;
    double left = 0;
    double top = 0;
    double width = 0;     // as drawn
    double ownWidth = 0;  // the whole text's
    double height = 0;
    bool elided = false;
    QColor colour;
    const QFont* font = nullptr;  // the layout's own
  };
  // One layout, shared with the pictures being painted from it: replaced,
  // never changed, but for its labels' prepared glyphs.
  struct Layout {
    std::vector<mw::ui::mesh::Placed> placed;
    std::vector<std::pair<int, int>> links;
    std::vector<Label> labels;
    QFont nameFont;
    QFont subFont;
    bool rtl = false;
    // Guards the labels' prepared glyphs, which drawing them also fills in.
    std::mutex textLock;
    double preparedScale = 0;
  };
  // What a layer's picture shows, copied for a worker to paint.
  struct Scene {
    std::shared_ptr<Layout> layout;
    Part part = Part::Nodes;
    double width = 0;
    QString selectedId;
    QString hoveredId;
    MwPalette pal;
  };

  // The canvas whose layout this layer draws: its source, or itself.
  const MeshMapCanvas& layout() const { return source_ ? *source_ : *this; }
  void relayout();
  static std::shared_ptr<Layout> layOut(const std::optional<mw::ui::mesh::Node>& self,
                                        const MeshNodeList& peers, bool rtl, const QFont& nameFont,
                                        const QFont& subFont, const MwPalette& pal);
  // Lays the map out again: at once for a small map, on a worker for a
  // large one, whose last layout stays drawn meanwhile.
  void layOutAnew();
  void layOutOnWorker();
  void layoutLanded(quint64 generation, std::shared_ptr<Layout> laid);
  void followLayout();
  // Asks for the layer to be painted again: now, in the next frame, for a
  // small map; on a worker for a large one.
  void repaint();
  void paintOnWorker();
  void landed(quint64 generation, QImage picture);
  void setPaintPending(bool pending);
  void updatePainting();
  Scene scene() const;
  static QImage render(const Scene& scene, QSize pixels, double ratio);
  static void paintScene(QPainter* p, const Scene& scene);
  // Clears the boxes of the labels (and their margin) from what `p` drew.
  static void clearLabelBoxes(QPainter* p, const Layout& layout);
  static void paintLinks(QPainter* p, const Scene& scene);
  static void paintNodes(QPainter* p, const Scene& scene);
  std::shared_ptr<const mw::ui::mesh::DashPicture> dashPicture() const;
  QPointF at(QPointF c) const;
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
  double dashShift_ = 0;
  // The `Dashes` layer's picture of its direct lines; none when stale.
  mutable std::shared_ptr<const mw::ui::mesh::DashPicture> dashPicture_;

  // Laid out once per change of nodes, palette or direction; frames only draw.
  std::shared_ptr<Layout> laid_ = std::make_shared<Layout>();
  QFont nameFont_;
  QFont subFont_;

  // Painting on a worker: the state asked for, whether a worker is at it,
  // and the picture it brought back for the next frame to take.
  bool onWorker_ = false;
  bool painting_ = false;
  bool paintPending_ = false;
  bool workerBusy_ = false;
  quint64 wanted_ = 0;
  std::optional<QImage> landed_;
  // The same for the layout.
  bool layoutOnWorker_ = false;
  bool layoutBusy_ = false;
  quint64 layoutWanted_ = 0;
};
