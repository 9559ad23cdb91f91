#include "ui/widgets/mesh_map_canvas.h"

#include <QCursor>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>

#include "ui/mw_theme.h"

namespace mesh = mw::ui::mesh;

namespace {

// Above this many nodes a layer's picture takes more than a frame to paint
// and is painted on a worker; below it, in the frame that shows it.
constexpr std::size_t kWorkerNodes = 64;

}  // namespace

MeshMapCanvas::MeshMapCanvas(QQuickItem* parent)
    : QQuickItem(parent),
      painter_(
          this, [this] { return paintJob(); }, [this](QImage p) { landed(std::move(p)); },
          [this] { updatePainting(); }),
      layouter_(
          this, [this] { return layoutJob(); },
          [this](std::shared_ptr<MeshMapLayout> l) { layoutLanded(std::move(l)); },
          [this] { updatePainting(); }),
      dasher_(
          this, [this] { return dashJob(); },
          [this](std::shared_ptr<const mesh::DashPicture> picture) {
            dashPicture_ = std::move(picture);
            update();
          },
          [this] { updatePainting(); }) {
  setFlag(ItemHasContents);
  setAcceptHoverEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  nameFont_ = MwTheme::instance()->body(13, 600);
  subFont_ = MwTheme::instance()->mono(11);
  // A layer drawing another's layout follows that layout's changes instead.
  connect(MwTheme::instance(), &MwTheme::changed, this, [this] {
    if (!source_) layOutAnew();
  });
  connect(this, &QQuickItem::widthChanged, this, [this] {
    staleDashes();
    Q_EMIT geometryChanged();
    repaint();
  });
}

void MeshMapCanvas::setSource(MeshMapCanvas* source) {
  if (source_ == source) return;
  disconnect(sourceLaidOut_);
  source_ = source;
  disconnect(sourceMarked_);
  disconnect(sourceHovered_);
  if (source_) {
    sourceLaidOut_ = connect(source_, &MeshMapCanvas::laidOut, this, [this] { followLayout(); });
    // The still picture draws the source's selection and hover, and the
    // moving dashes leave out their circles.
    sourceMarked_ =
        connect(source_, &MeshMapCanvas::selectedIdChanged, this, [this] { followLayout(); });
    sourceHovered_ =
        connect(source_, &MeshMapCanvas::hoveredIdChanged, this, [this] { followLayout(); });
  }
  Q_EMIT sourceChanged();
  followLayout();
}

void MeshMapCanvas::followLayout() {
  staleDashes();
  Q_EMIT geometryChanged();
  repaint();
}

void MeshMapCanvas::repaint() {
  if (part_ == Part::Dashes) {
    update();
    return;
  }
  onWorker_ = layout().laid_->placed.size() > kWorkerNodes && window();
  if (!onWorker_) {
    painter_.drop();
    landed_.reset();
    update();
    return;
  }
  painter_.want();
}

void MeshMapCanvas::staleDashes() {
  if (part_ == Part::Dashes && layout().laid_->placed.size() > kWorkerNodes && window()) {
    dasher_.want(true);
    return;
  }
  dasher_.drop();
  dashPicture_.reset();
}

std::optional<LatestOnWorker<std::shared_ptr<const mesh::DashPicture>>::Job>
MeshMapCanvas::dashJob() {
  return [laid = layout().laid_, size = size(), ratio = window()->effectiveDevicePixelRatio(),
          selected = layout().selectedId_, hovered = layout().hoveredId_,
          pal = MwTheme::instance()->pal()] {
    return MeshMapScene::directLines(*laid, size, ratio, selected, hovered, pal);
  };
}

std::optional<LatestOnWorker<QImage>::Job> MeshMapCanvas::paintJob() {
  const double ratio = window()->effectiveDevicePixelRatio();
  if (scene().area(ratio).isEmpty()) {
    landed_.reset();
    update();
    return std::nullopt;
  }
  // The direction changed without a word from the theme: laid out again
  // first, which paints again once landed.
  if (!source_ && laid_->rtl != rtl()) {
    layOutAnew();
    return std::nullopt;
  }
  return [scene = scene(), ratio] { return scene.render(ratio); };
}

void MeshMapCanvas::landed(QImage picture) {
  landed_ = std::move(picture);
  update();
}

void MeshMapCanvas::updatePainting() {
  const bool painting =
      painter_.running() || dasher_.running() || (layoutOnWorker_ && layouter_.running());
  if (painting_ == painting) return;
  painting_ = painting;
  Q_EMIT paintingChanged();
}

void MeshMapCanvas::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // A layer laid out before it had a window paints once it has one.
  if (change == ItemSceneChange && value.window) repaint();
}

MeshMapScene MeshMapCanvas::scene() const {
  return MeshMapScene{
      layout().laid_,
      part_ == Part::Links ? MeshMapScene::Layer::still : MeshMapScene::Layer::overHalo,
      size(),
      layout().selectedId_,
      layout().hoveredId_,
      MwTheme::instance()->pal()};
}

void MeshMapCanvas::setDashShift(double shift) {
  if (dashShift_ == shift) return;
  dashShift_ = shift;
  Q_EMIT dashShiftChanged();
  if (part_ == Part::Dashes) update();
}

bool MeshMapCanvas::rtl() const {
  return MwTheme::instance()->rtl();
}

// A page that republishes the same nodes (a search keystroke, a refresh that
// changed nothing) costs a comparison, not a layout and a repaint.
void MeshMapCanvas::setSelfNode(const QVariant& node) {
  // QML hands the same node over as a new script object each time its
  // binding is evaluated: what counts is the node it describes.
  std::optional<mesh::Node> self = MeshNodeList::nodeOf(node);
  const bool same = self.has_value() == self_.has_value() &&
                    (!self || (self->id == self_->id && self->name == self_->name &&
                               self->subLabel == self_->subLabel && self->status == self_->status));
  selfNode_ = node;
  if (same) return;
  self_ = std::move(self);
  Q_EMIT nodesChanged();
  layOutAnew();
}

void MeshMapCanvas::setPeers(const QVariant& peers) {
  MeshNodeList list = MeshNodeList::of(peers);
  if (peers_ == list) return;
  peers_ = std::move(list);
  Q_EMIT nodesChanged();
  layOutAnew();
}

void MeshMapCanvas::layOutAnew() {
  layoutOnWorker_ = peers_.nodes().size() + (self_ ? 1 : 0) > kWorkerNodes;
  if (!layoutOnWorker_) {
    layouter_.drop();
    relayout();
    Q_EMIT laidOut();
    followLayout();
    return;
  }
  // The page sets its nodes and its peers in one turn: laid out once, after.
  layouter_.want(true);
}

std::optional<LatestOnWorker<std::shared_ptr<MeshMapLayout>>::Job> MeshMapCanvas::layoutJob() {
  return [self = self_, peers = peers_, rtl = rtl(), nameFont = nameFont_, subFont = subFont_,
          pal = MwTheme::instance()->pal()] {
    return MeshMapLayout::layOut(self, peers, rtl, nameFont, subFont, pal);
  };
}

void MeshMapCanvas::layoutLanded(std::shared_ptr<MeshMapLayout> laid) {
  laid_ = std::move(laid);
  dashPicture_.reset();
  Q_EMIT laidOut();
  followLayout();
}

void MeshMapCanvas::setSelectedId(const QString& id) {
  if (selectedId_ == id) return;
  selectedId_ = id;
  Q_EMIT selectedIdChanged();
  if (part_ == Part::Nodes) repaint();
}

void MeshMapCanvas::setAnimated(bool animated) {
  if (animated_ == animated) return;
  animated_ = animated;
  Q_EMIT animatedChanged();
}

void MeshMapCanvas::setPart(Part part) {
  if (part_ == part) return;
  part_ = part;
  // The links lie under the nodes' layer, which alone answers the pointer.
  setAcceptHoverEvents(part == Part::Nodes);
  setAcceptedMouseButtons(part == Part::Nodes ? Qt::LeftButton : Qt::NoButton);
  Q_EMIT partChanged();
  followLayout();
}

double MeshMapCanvas::unitScale() const {
  return width() / mesh::kWidth;
}

QPointF MeshMapCanvas::selfCentre() const {
  if (!hasSelf()) return {};
  return at(layout().laid_->placed.front().centre) * unitScale();
}

void MeshMapCanvas::relayout() {
  // A new layout: pictures under way keep the one they paint.
  laid_ =
      MeshMapLayout::layOut(self_, peers_, rtl(), nameFont_, subFont_, MwTheme::instance()->pal());
  dashPicture_.reset();
}

QVariantList MeshMapCanvas::paintedTexts() const {
  if (part_ != Part::Nodes) return {};
  return layout().laid_->paintedTexts(unitScale());
}

QVariantList MeshMapCanvas::paintedMarks() const {
  if (part_ != Part::Nodes) return {};
  return layout().laid_->paintedMarks(unitScale());
}

void MeshMapCanvas::paint(QPainter* p) {
  if (width() <= 0) return;
  // The direction changed without a word from the theme: this layer only
  // (painting runs while the scene is synchronised, and tells no one).
  if (!source_ && laid_->rtl != rtl()) relayout();
  scene().paint(p, p->device()->devicePixelRatioF());
}

// Called after every update() and change of size: the layer is painted
// again into a new picture that only the texture keeps, or takes the one a
// worker painted (and until then shows the last).
QSGNode* MeshMapCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  if (part_ == Part::Dashes) {
    if (!dashPicture_ && !dasher_.running())
      dashPicture_ = MeshMapScene::directLines(
          *layout().laid_, size(), window()->effectiveDevicePixelRatio(), layout().selectedId_,
          layout().hoveredId_, MwTheme::instance()->pal());
    return mesh::updateDashNode(old, window(), dashPicture_, dashShift_);
  }
  const double ratio = window()->effectiveDevicePixelRatio();
  const QRect area = scene().area(ratio);
  if (area.isEmpty()) {
    delete old;
    return nullptr;
  }
  QImage picture;
  if (onWorker_) {
    if (!landed_) return old;
    picture = std::move(*landed_);
    landed_.reset();
    // Painted for a size or pixel ratio since changed: shown until the
    // right one lands.
    if (picture.size() != area.size())
      QMetaObject::invokeMethod(
          this, [this] { repaint(); }, Qt::QueuedConnection);
  } else {
    if (!source_ && laid_->rtl != rtl()) relayout();
    picture = scene().render(ratio);
  }
  auto* node = static_cast<QSGImageNode*>(old);
  if (!node) {
    node = window()->createImageNode();
    node->setOwnsTexture(true);
  }
  const QSize size = picture.size();
  node->setTexture(window()->createTextureFromImage(picture));
  node->setRect(QRectF(QPointF(area.topLeft()) / ratio, QSizeF(size) / ratio));
  node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(size)));
  return node;
}

double MeshMapCanvas::dashShiftAt(double t) const {
  return mesh::directDashShift(t);
}

double MeshMapCanvas::haloAlphaAt(double t) const {
  return mesh::haloAlpha(t);
}

double MeshMapCanvas::stillHaloAlpha() const {
  return mesh::haloAlpha(std::nullopt);
}

QString MeshMapCanvas::idAt(double x, double y) const {
  return mesh::hit(layout().laid_->placed, {x, y}, width(), layout().laid_->rtl)
      .value_or(QString());
}

void MeshMapCanvas::setHovered(const QString& id) {
  if (hoveredId_ == id) return;
  hoveredId_ = id;
  if (id.isEmpty()) {
    unsetCursor();
  } else {
    setCursor(Qt::PointingHandCursor);
  }
  Q_EMIT hoveredIdChanged();
  repaint();
}

void MeshMapCanvas::hoverMoveEvent(QHoverEvent* event) {
  setHovered(idAt(event->position().x(), event->position().y()));
}

void MeshMapCanvas::hoverLeaveEvent(QHoverEvent*) {
  setHovered({});
}

void MeshMapCanvas::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void MeshMapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QString id = idAt(event->position().x(), event->position().y());
  if (!id.isEmpty()) Q_EMIT tapped(id);
}
