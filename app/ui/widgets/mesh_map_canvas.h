#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStaticText>
#include <QVariant>

#include <optional>
#include <vector>

#include "ui/widgets/mesh_layout.h"
#include "ui/widgets/mesh_nodes.h"

// The drawn part of the mesh map: placement, painting, hover and hit test.
// Nodes are maps {id, name, subLabel, status} with status one of "self",
// "direct", "relay", "offline"; `peers` is a list of such maps or a
// MeshNodeList that a view-model built. `time` is the animation time in seconds; the
// MeshMap view drives it and sets `animated` while animations are allowed.
class MeshMapCanvas : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant selfNode READ selfNode WRITE setSelfNode NOTIFY nodesChanged)
  Q_PROPERTY(QVariant peers READ peers WRITE setPeers NOTIFY nodesChanged)
  Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
  Q_PROPERTY(QString hoveredId READ hoveredId NOTIFY hoveredIdChanged)
  Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
  Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY animatedChanged)

 public:
  explicit MeshMapCanvas(QQuickItem* parent = nullptr);

  QVariant selfNode() const { return selfNode_; }
  void setSelfNode(const QVariant& node);
  QVariant peers() const { return QVariant::fromValue(peers_); }
  void setPeers(const QVariant& peers);
  QString selectedId() const { return selectedId_; }
  void setSelectedId(const QString& id);
  QString hoveredId() const { return hoveredId_; }
  double time() const { return time_; }
  void setTime(double t);
  bool animated() const { return animated_; }
  void setAnimated(bool animated);

  // The peer under a point of the item, or "" (for tests and QML).
  Q_INVOKABLE QString idAt(double x, double y) const;

  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void nodesChanged();
  void selectedIdChanged();
  void hoveredIdChanged();
  void timeChanged();
  void animatedChanged();
  void tapped(const QString& id);

 protected:
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Label {
    QStaticText text;
    double left = 0;
    double top = 0;
    QColor colour;
    const QFont* font = nullptr;
  };

  void relayout();
  void setHovered(const QString& id);
  bool rtl() const;

  QVariant selfNode_;
  MeshNodeList peers_;
  QString selectedId_;
  QString hoveredId_;
  double time_ = 0;
  bool animated_ = false;

  // Laid out once per change of nodes, palette or direction; frames only draw.
  std::vector<mw::ui::mesh::Placed> placed_;
  std::vector<std::pair<int, int>> links_;
  std::vector<Label> labels_;
  QFont nameFont_;
  QFont subFont_;
  bool laidOutRtl_ = false;
  double preparedScale_ = 0;
};
