#include "ui/widgets/mesh_map_canvas.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QJSValue>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include "ui/mw_theme.h"

namespace mesh = mw::ui::mesh;

namespace {

mesh::Status statusOf(const QString& s) {
  if (s == QLatin1String("self")) return mesh::Status::self;
  if (s == QLatin1String("relay")) return mesh::Status::relay;
  if (s == QLatin1String("offline")) return mesh::Status::offline;
  return mesh::Status::direct;
}

std::optional<mesh::Node> nodeOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  const QVariantMap m = v.toMap();
  if (m.isEmpty()) return std::nullopt;
  return mesh::Node{m.value(QStringLiteral("id")).toString(),
                    m.value(QStringLiteral("name")).toString(),
                    m.value(QStringLiteral("subLabel")).toString(),
                    statusOf(m.value(QStringLiteral("status")).toString())};
}

// Peers as QML gives them: a list built in C++, or script objects.
MeshNodeList peerList(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<MeshNodeList>()) return v.value<MeshNodeList>();
  const QVariantList maps = v.metaType() == QMetaType::fromType<QJSValue>()
                                ? v.value<QJSValue>().toVariant().toList()
                                : v.toList();
  std::vector<mesh::Node> nodes;
  nodes.reserve(maps.size());
  for (const QVariant& m : maps) {
    if (auto n = nodeOf(m)) nodes.push_back(std::move(*n));
  }
  return MeshNodeList(std::move(nodes));
}

// Above this many nodes a layer's picture takes more than a frame to paint
// and is painted on a worker; below it, in the frame that shows it.
constexpr std::size_t kWorkerNodes = 64;

QColor withAlpha(QColor c, double a) {
  c.setAlphaF(static_cast<float>(a));
  return c;
}

// Draws the dash segments of a line from `from` to `to`.
void drawDashed(QPainter* p, QPointF from, QPointF to, double dash, double gap, double shift) {
  const QLineF line(from, to);
  const double length = line.length();
  const auto segments = mesh::dashes(length, dash, gap, shift);
  if (segments.empty()) return;
  const QPointF unit = (to - from) / length;
  QVarLengthArray<QLineF, 64> lines;
  for (auto [a, b] : segments) lines.append(QLineF(from + unit * a, from + unit * b));
  p->drawLines(lines.constData(), static_cast<int>(lines.size()));
}

}  // namespace

MeshMapCanvas::MeshMapCanvas(QQuickItem* parent) : QQuickItem(parent) {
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
    dashPicture_.reset();
    Q_EMIT geometryChanged();
    repaint();
  });
}

void MeshMapCanvas::setSource(MeshMapCanvas* source) {
  if (source_ == source) return;
  disconnect(sourceLaidOut_);
  source_ = source;
  if (source_)
    sourceLaidOut_ = connect(source_, &MeshMapCanvas::laidOut, this, [this] { followLayout(); });
  Q_EMIT sourceChanged();
  followLayout();
}

void MeshMapCanvas::followLayout() {
  dashPicture_.reset();
  Q_EMIT geometryChanged();
  repaint();
}

void MeshMapCanvas::repaint() {
  if (part_ == Part::Dashes) {
    update();
    return;
  }
  ++wanted_;
  onWorker_ = layout().laid_->placed.size() > kWorkerNodes && window();
  if (!onWorker_) {
    landed_.reset();
    setPaintPending(false);
    update();
    return;
  }
  setPaintPending(true);
  // One picture at a time: the one under way, once landed, asks for the next.
  if (!workerBusy_) paintOnWorker();
}

void MeshMapCanvas::paintOnWorker() {
  const double ratio = window()->effectiveDevicePixelRatio();
  const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
  if (pixels.isEmpty()) {
    landed_.reset();
    setPaintPending(false);
    update();
    return;
  }
  // The direction changed without a word from the theme: laid out again
  // first, which paints again once landed.
  if (!source_ && laid_->rtl != rtl()) {
    layOutAnew();
    return;
  }
  workerBusy_ = true;
  QThreadPool::globalInstance()->start(
      [scene = scene(), pixels, ratio, generation = wanted_, self = QPointer<MeshMapCanvas>(this)] {
        QImage picture = render(scene, pixels, ratio);
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, picture = std::move(picture)]() mutable {
              if (self) self->landed(generation, std::move(picture));
            },
            Qt::QueuedConnection);
      });
}

void MeshMapCanvas::landed(quint64 generation, QImage picture) {
  workerBusy_ = false;
  if (!onWorker_) return;
  if (generation != wanted_) {
    paintOnWorker();
    return;
  }
  landed_ = std::move(picture);
  setPaintPending(false);
  update();
}

void MeshMapCanvas::setPaintPending(bool pending) {
  paintPending_ = pending;
  updatePainting();
}

void MeshMapCanvas::updatePainting() {
  const bool painting = paintPending_ || (layoutOnWorker_ && layoutBusy_);
  if (painting_ == painting) return;
  painting_ = painting;
  Q_EMIT paintingChanged();
}

void MeshMapCanvas::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  // A layer laid out before it had a window paints once it has one.
  if (change == ItemSceneChange && value.window) repaint();
}

MeshMapCanvas::Scene MeshMapCanvas::scene() const {
  return Scene{layout().laid_, part_, width(), selectedId_, hoveredId_, MwTheme::instance()->pal()};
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
  std::optional<mesh::Node> self = nodeOf(node);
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
  MeshNodeList list = peerList(peers);
  if (peers_ == list) return;
  peers_ = std::move(list);
  Q_EMIT nodesChanged();
  layOutAnew();
}

void MeshMapCanvas::layOutAnew() {
  ++layoutWanted_;
  layoutOnWorker_ = peers_.nodes().size() + (self_ ? 1 : 0) > kWorkerNodes;
  if (!layoutOnWorker_) {
    relayout();
    Q_EMIT laidOut();
    followLayout();
    return;
  }
  // The page sets its nodes and its peers in one turn: laid out once, after.
  if (layoutBusy_) return;
  layoutBusy_ = true;
  updatePainting();
  QMetaObject::invokeMethod(this, &MeshMapCanvas::layOutOnWorker, Qt::QueuedConnection);
}

void MeshMapCanvas::layOutOnWorker() {
  if (!layoutOnWorker_) {
    layoutBusy_ = false;
    updatePainting();
    return;
  }
  QThreadPool::globalInstance()->start(
      [self = self_, peers = peers_, rtl = rtl(), nameFont = nameFont_, subFont = subFont_,
       pal = MwTheme::instance()->pal(), generation = layoutWanted_,
       canvas = QPointer<MeshMapCanvas>(this)] {
        std::shared_ptr<Layout> laid = layOut(self, peers, rtl, nameFont, subFont, pal);
        QMetaObject::invokeMethod(
            qApp,
            [canvas, generation, laid = std::move(laid)]() mutable {
              if (canvas) canvas->layoutLanded(generation, std::move(laid));
            },
            Qt::QueuedConnection);
      });
}

void MeshMapCanvas::layoutLanded(quint64 generation, std::shared_ptr<Layout> laid) {
  layoutBusy_ = false;
  // Laid out on the UI thread since (a small map), or asked for again.
  if (!layoutOnWorker_) {
    updatePainting();
    return;
  }
  if (generation != layoutWanted_) {
    layoutBusy_ = true;
    layOutOnWorker();
    return;
  }
  laid_ = std::move(laid);
  dashPicture_.reset();
  Q_EMIT laidOut();
  followLayout();
  updatePainting();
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

// Mirrored as the layout was laid out.
QPointF MeshMapCanvas::at(QPointF c) const {
  return layout().laid_->rtl ? QPointF(mesh::kWidth - c.x(), c.y()) : c;
}

QPointF MeshMapCanvas::selfCentre() const {
  if (!hasSelf()) return {};
  return at(layout().laid_->placed.front().centre) * unitScale();
}

void MeshMapCanvas::clearLabelBoxes(QPainter* p, const Layout& layout) {
  // Lines stop this far short of a label's text.
  constexpr double kClearance = 2;
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_Clear);
  for (const Label& label : layout.labels)
    p->fillRect(QRectF(label.left - kClearance, label.top - kClearance,
                       label.width + 2 * kClearance, label.height + 2 * kClearance),
                Qt::transparent);
  p->restore();
}

// The direct lines, painted once per layout and size for the moving dashes
// to show through; none without a self node or a direct peer.
std::shared_ptr<const mesh::DashPicture> MeshMapCanvas::dashPicture() const {
  if (!hasSelf() || width() <= 0) return nullptr;
  const auto& placed = layout().laid_->placed;
  const double scale = unitScale();
  const QPointF centre = at(placed.front().centre);
  QRectF covered;
  double reach = 0;
  std::vector<QLineF> lines;
  for (std::size_t i = 1; i < placed.size(); ++i) {
    if (placed[i].node.status != mesh::Status::direct) continue;
    const QLineF line(centre, at(placed[i].centre));
    if (line.length() <= 0) continue;
    lines.push_back(line);
    reach = std::max(reach, line.length());
    covered |= QRectF(line.p1(), line.p2()).normalized();
  }
  if (lines.empty()) return nullptr;
  // The lines' width round them, in whole item pixels within the item.
  const QRectF bounds = QRectF(QPointF(std::floor((covered.left() - 1) * scale),
                                       std::floor((covered.top() - 1) * scale)),
                               QPointF(std::ceil((covered.right() + 1) * scale),
                                       std::ceil((covered.bottom() + 1) * scale)))
                            .intersected(QRectF(0, 0, width(), height()));
  if (bounds.isEmpty()) return nullptr;
  const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
  auto picture = std::make_shared<mesh::DashPicture>();
  picture->lines = QImage(QSize(qCeil(bounds.width() * ratio), qCeil(bounds.height() * ratio)),
                          QImage::Format_ARGB32_Premultiplied);
  picture->lines.fill(Qt::transparent);
  picture->ratio = ratio;
  picture->colour = MwTheme::instance()->pal().greenText.rgba();
  {
    QPainter p(&picture->lines);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(ratio, ratio);
    p.translate(-bounds.topLeft());
    p.scale(scale, scale);
    p.setPen(QPen(MwTheme::instance()->pal().greenText, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    clearLabelBoxes(&p, *layout().laid_);
  }
  // The covered pixels, with their distance from the self node.
  const QPointF origin = centre * scale;
  const int w = picture->lines.width();
  const auto* pixels = reinterpret_cast<const QRgb*>(picture->lines.constBits());
  for (int y = 0; y < picture->lines.height(); ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb p = pixels[y * w + x];
      if (qAlpha(p) == 0) continue;
      const QPointF at = bounds.topLeft() + QPointF(x + 0.5, y + 0.5) / ratio - origin;
      const double units = std::hypot(at.x(), at.y()) / scale;
      picture->covered.push_back({static_cast<std::uint32_t>(y * w + x),
                                  static_cast<std::uint16_t>(std::min(units * 64, 65535.0)),
                                  static_cast<std::uint8_t>(qAlpha(p))});
    }
  }
  picture->bounds = bounds;
  picture->centre = centre * scale;
  picture->unit = scale;
  picture->reach = reach;
  return picture;
}

void MeshMapCanvas::relayout() {
  // A new layout: pictures under way keep the one they paint.
  laid_ = layOut(self_, peers_, rtl(), nameFont_, subFont_, MwTheme::instance()->pal());
  dashPicture_.reset();
}

std::shared_ptr<MeshMapCanvas::Layout> MeshMapCanvas::layOut(const std::optional<mesh::Node>& self,
                                                             const MeshNodeList& peers, bool rtl,
                                                             const QFont& nameFont,
                                                             const QFont& subFont,
                                                             const MwPalette& pal) {
  auto laid = std::make_shared<Layout>();
  laid->placed = mesh::place(self, peers.nodes());
  laid->links = mesh::links(peers.nodes());
  laid->rtl = rtl;
  laid->nameFont = nameFont;
  laid->subFont = subFont;
  const QFontMetricsF nameMetrics(laid->nameFont);
  const QFontMetricsF subMetrics(laid->subFont);
  // Each label on one line, clamped only to the canvas: it is elided only
  // when it is wider than the canvas itself.
  auto add = [&](const QString& text, const QFont& font, const QFontMetricsF& metrics,
                 const QColor& colour, QPointF anchor, bool flip) {
    if (text.isEmpty()) return;
    // Each label in its own direction, so a Latin name in an Arabic page
    // still reads left to right and is elided at its right end.
    const bool rtlText = text.isRightToLeft();
    const double width = metrics.horizontalAdvance(text);
    const auto box = mesh::labelBox(anchor.x(), width, flip, laid->rtl);
    const QString shown = box.elided ? metrics.elidedText(text, Qt::ElideRight, box.width) : text;
    Label label;
    label.text.setText(shown);
    label.text.setTextFormat(Qt::PlainText);
    label.colour = colour;
    QTextOption option;
    option.setTextDirection(rtlText ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    label.text.setTextOption(option);
    label.font = &font;
    label.left = box.left;
    label.top = anchor.y() - metrics.ascent();
    label.width = box.elided ? metrics.horizontalAdvance(shown) : width;
    label.ownWidth = width;
    label.height = metrics.ascent() + metrics.descent();
    label.elided = box.elided;
    laid->labels.push_back(std::move(label));
  };
  for (const mesh::Placed& p : laid->placed) {
    const bool offline = p.node.status == mesh::Status::offline;
    add(p.node.name, laid->nameFont, nameMetrics, offline ? pal.textMuted : pal.text, p.nameAt,
        p.flip);
    add(p.node.subLabel, laid->subFont, subMetrics, pal.textMuted, p.subAt, p.flip);
  }
  return laid;
}

QVariantList MeshMapCanvas::paintedTexts() const {
  QVariantList out;
  if (part_ != Part::Nodes) return out;
  const double scale = unitScale();
  for (const Label& label : layout().laid_->labels) {
    out.append(QVariantMap{{QStringLiteral("text"), label.text.text()},
                           {QStringLiteral("x"), label.left * scale},
                           {QStringLiteral("y"), label.top * scale},
                           {QStringLiteral("width"), label.width * scale},
                           {QStringLiteral("height"), label.height * scale},
                           {QStringLiteral("implicitWidth"), label.ownWidth * scale},
                           {QStringLiteral("truncated"), label.elided},
                           {QStringLiteral("color"), label.colour},
                           {QStringLiteral("pixelSize"), label.font->pixelSize() * scale},
                           {QStringLiteral("weight"), label.font->weight()}});
  }
  return out;
}

QVariantList MeshMapCanvas::paintedMarks() const {
  QVariantList out;
  if (part_ != Part::Nodes) return out;
  const double scale = unitScale();
  for (const mesh::Placed& p : layout().laid_->placed) {
    // The disc and its ring, 3 wide.
    const double r = (p.isSelf ? 16 : p.node.status == mesh::Status::offline ? 9 : 11) + 1.5;
    const QPointF c = at(p.centre);
    out.append(QRectF((c.x() - r) * scale, (c.y() - r) * scale, 2 * r * scale, 2 * r * scale));
  }
  return out;
}

void MeshMapCanvas::paint(QPainter* p) {
  if (width() <= 0) return;
  // The direction changed without a word from the theme: this layer only
  // (painting runs while the scene is synchronised, and tells no one).
  if (!source_ && laid_->rtl != rtl()) relayout();
  paintScene(p, scene());
}

void MeshMapCanvas::paintScene(QPainter* p, const Scene& scene) {
  if (scene.width <= 0) return;
  const double scale = scene.width / mesh::kWidth;
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  p->scale(scale, scale);
  if (scene.part == Part::Links)
    paintLinks(p, scene);
  else
    paintNodes(p, scene);
  p->restore();
}

// Whole pixels drawn one to one, as a painted item draws its picture.
QImage MeshMapCanvas::render(const Scene& scene, QSize pixels, double ratio) {
  QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  paintScene(&painter, scene);
  return picture;
}

// Called after every update() and change of size: the layer is painted
// again into a new picture that only the texture keeps, or takes the one a
// worker painted (and until then shows the last).
QSGNode* MeshMapCanvas::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
  if (part_ == Part::Dashes) {
    if (!dashPicture_) dashPicture_ = dashPicture();
    return mesh::updateDashNode(old, window(), dashPicture_, dashShift_);
  }
  const double ratio = window()->effectiveDevicePixelRatio();
  const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
  if (pixels.isEmpty()) {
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
    if (picture.size() != pixels)
      QMetaObject::invokeMethod(
          this, [this] { repaint(); }, Qt::QueuedConnection);
  } else {
    if (!source_ && laid_->rtl != rtl()) relayout();
    picture = render(scene(), pixels, ratio);
  }
  auto* node = static_cast<QSGImageNode*>(old);
  if (!node) {
    node = window()->createImageNode();
    node->setOwnsTexture(true);
  }
  const QSize size = picture.size();
  node->setTexture(window()->createTextureFromImage(picture));
  node->setRect(QRectF(QPointF(0, 0), QSizeF(size) / ratio));
  node->setSourceRect(QRectF(QPointF(0, 0), QSizeF(size)));
  return node;
}

// The lines between the nodes, with the still dashes of relayed and offline
// peers; the moving dashes of direct peers are the `Dashes` layer's. Painted
// into a transparent picture, whose label boxes are then cleared.
void MeshMapCanvas::paintLinks(QPainter* p, const Scene& scene) {
  const MwPalette& pal = scene.pal;
  const Layout& layout = *scene.layout;
  const auto& placed = layout.placed;
  const auto at = [&](QPointF c) { return layout.rtl ? QPointF(mesh::kWidth - c.x(), c.y()) : c; };
  const bool self = !placed.empty() && placed.front().isSelf;
  const int first = self ? 1 : 0;
  auto peerAt = [&](int i) -> const mesh::Placed& { return placed[first + i]; };

  QPen pen(pal.border, 1);
  pen.setCapStyle(Qt::FlatCap);
  p->setPen(pen);
  for (auto [a, b] : layout.links) p->drawLine(at(peerAt(a).centre), at(peerAt(b).centre));
  if (self) {
    const QPointF centre = at(placed.front().centre);
    for (std::size_t i = first; i < placed.size(); ++i) {
      const QPointF peer = at(placed[i].centre);
      switch (placed[i].node.status) {
        case mesh::Status::direct:
          p->setPen(QPen(withAlpha(pal.green, 0.55), 2, Qt::SolidLine, Qt::FlatCap));
          p->drawLine(centre, peer);
          break;
        case mesh::Status::relay:
          p->setPen(QPen(withAlpha(pal.amber, 0.8), 2, Qt::SolidLine, Qt::FlatCap));
          drawDashed(p, centre, peer, 6, 6, 0);
          break;
        case mesh::Status::offline:
        case mesh::Status::self:
          p->setPen(QPen(pal.meshEdge, 1.5, Qt::SolidLine, Qt::FlatCap));
          drawDashed(p, centre, peer, 3, 6, 0);
          break;
      }
    }
  }
  clearLabelBoxes(p, layout);
}

// The self node without its halo (the view's), the peers and the labels.
void MeshMapCanvas::paintNodes(QPainter* p, const Scene& scene) {
  const MwPalette& pal = scene.pal;
  Layout& layout = *scene.layout;
  const auto& placed = layout.placed;
  const auto at = [&](QPointF c) { return layout.rtl ? QPointF(mesh::kWidth - c.x(), c.y()) : c; };
  const double scale = scene.width / mesh::kWidth;
  const QColor cyan(0xFF22D3EE);
  const bool hasSelf = !placed.empty() && placed.front().isSelf;
  const int first = hasSelf ? 1 : 0;
  if (hasSelf) {
    const QPointF self = at(placed.front().centre);
    p->setPen(Qt::NoPen);
    p->setBrush(pal.canvas);
    p->drawEllipse(self, 16, 16);
    p->setPen(QPen(cyan, 3));
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(self, 16, 16);
    p->setPen(Qt::NoPen);
    p->setBrush(cyan);
    p->drawEllipse(self, 6, 6);
  }

  for (std::size_t i = first; i < placed.size(); ++i) {
    const mesh::Placed& node = placed[i];
    const QPointF c = at(node.centre);
    const bool offline = node.node.status == mesh::Status::offline;
    const double r = offline ? 9 : 11;
    const QColor ring = node.node.status == mesh::Status::relay ? pal.amber
                        : offline                               ? pal.meshOffline
                                                                : pal.green;
    p->setPen(QPen(ring, 3));
    p->setBrush(pal.canvas);
    p->drawEllipse(c, r, r);
    const bool selected = !scene.selectedId.isEmpty() && node.node.id == scene.selectedId;
    const bool hovered = !scene.hoveredId.isEmpty() && node.node.id == scene.hoveredId;
    if (selected || hovered) {
      QPen dashed(withAlpha(cyan, selected ? 1.0 : 0.5), 1.5);
      dashed.setDashPattern({3 / 1.5, 4 / 1.5});  // in units of the pen width
      dashed.setCapStyle(Qt::FlatCap);
      p->setPen(dashed);
      p->setBrush(Qt::NoBrush);
      p->drawEllipse(c, 20, 20);
    }
  }

  const std::lock_guard lock(layout.textLock);
  if (layout.preparedScale != scale) {
    for (Label& label : layout.labels)
      label.text.prepare(QTransform::fromScale(scale, scale), *label.font);
    layout.preparedScale = scale;
  }
  for (const Label& label : layout.labels) {
    p->setFont(*label.font);
    p->setPen(label.colour);
    p->drawStaticText(QPointF(label.left, label.top), label.text);
  }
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
