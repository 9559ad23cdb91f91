#include "ui/widgets/mesh_map_scene.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mesh = mw::ui::mesh;

namespace {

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

// Clears the boxes of the labels (and their margin) from what `p` drew.
void clearLabelBoxes(QPainter* p, const MeshMapLayout& layout) {
  // Lines stop this far short of a label's text.
  constexpr double kClearance = 2;
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_Clear);
  for (const MeshMapLayout::Label& label : layout.labels)
    p->fillRect(QRectF(label.left - kClearance, label.top - kClearance,
                       label.width + 2 * kClearance, label.height + 2 * kClearance),
                Qt::transparent);
  p->restore();
}

// Clears the nodes' discs and rings from what `p` drew, and the dashed
// circle of a selected or hovered peer, which the picture is drawn over.
void clearDiscs(QPainter* p, const MeshMapLayout& layout, const QString& selectedId,
                const QString& hoveredId) {
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_Clear);
  p->setPen(Qt::NoPen);
  p->setBrush(Qt::black);
  for (const mesh::Placed& node : layout.placed) {
    const bool marked = !node.isSelf && ((!selectedId.isEmpty() && node.node.id == selectedId) ||
                                         (!hoveredId.isEmpty() && node.node.id == hoveredId));
    // The ring's outer edge (3 wide) or the dashed circle's (1.5 wide), and
    // the smoothed edges of both the ring and the clearing.
    const double r = marked                                      ? 22.25
                     : node.isSelf                               ? 19
                     : node.node.status == mesh::Status::offline ? 12
                                                                 : 14;
    p->drawEllipse(layout.at(node.centre), r, r);
  }
  p->restore();
}

}  // namespace

QRect MeshMapScene::area(double ratio) const {
  // The whole item, in as many pixels as its picture is painted in.
  const QRect item(QPoint(0, 0), QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio)));
  if (layer == Layer::still) return item;
  if (!layout->hasSelf() || size.width() <= 0) return {};
  // The halo's radius, 30 units, and its smoothed edge.
  const double unit = size.width() / mesh::kWidth;
  const QPointF c = layout->at(layout->placed.front().centre) * unit * ratio;
  const double r = 31 * unit * ratio;
  return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).toAlignedRect().intersected(item);
}

void MeshMapScene::paint(QPainter* p, double ratio) const {
  if (size.width() <= 0) return;
  const double scale = size.width() / mesh::kWidth;
  MeshMapScene overHalo = *this;
  overHalo.layer = Layer::overHalo;
  // The halo's square in item pixels, on the device's pixel grid.
  const QRectF square(overHalo.area(ratio));
  const QRectF halo(square.topLeft() / ratio, square.size() / ratio);
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  if (layer == Layer::still) {
    p->save();
    p->scale(scale, scale);
    paintLinks(p);
    p->restore();
    if (!halo.isEmpty()) {
      QPainterPath outside;
      outside.addRect(QRectF(QPointF(0, 0), size));
      outside.addRect(halo);
      p->setClipPath(outside);
    }
  } else {
    if (halo.isEmpty()) {
      p->restore();
      return;
    }
    p->setClipRect(halo);
  }
  p->scale(scale, scale);
  paintNodes(p);
  p->restore();
}

QImage MeshMapScene::render(double ratio) const {
  const QRect pixels = area(ratio);
  QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  if (pixels.isEmpty()) return picture;
  QPainter painter(&picture);
  painter.translate(-QPointF(pixels.topLeft()) / ratio);
  paint(&painter, ratio);
  return picture;
}

// The lines between the nodes, with the still dashes of relayed and offline
// peers; the moving dashes of direct peers are drawn over them. Painted
// into a transparent picture, whose label boxes are then cleared.
void MeshMapScene::paintLinks(QPainter* p) const {
  const auto& placed = layout->placed;
  const bool self = layout->hasSelf();
  const int first = self ? 1 : 0;
  auto peerAt = [&](int i) -> const mesh::Placed& { return placed[first + i]; };

  QPen pen(pal.border, 1);
  pen.setCapStyle(Qt::FlatCap);
  p->setPen(pen);
  for (auto [a, b] : layout->links)
    p->drawLine(layout->at(peerAt(a).centre), layout->at(peerAt(b).centre));
  if (self) {
    const QPointF centre = layout->at(placed.front().centre);
    for (std::size_t i = first; i < placed.size(); ++i) {
      const QPointF peer = layout->at(placed[i].centre);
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
  clearLabelBoxes(p, *layout);
}

// The self node without its halo (the view's), the peers and the labels.
void MeshMapScene::paintNodes(QPainter* p) const {
  MeshMapLayout& laid = *layout;
  const auto& placed = laid.placed;
  const double scale = size.width() / mesh::kWidth;
  const QColor cyan(0xFF22D3EE);
  const bool hasSelf = laid.hasSelf();
  const int first = hasSelf ? 1 : 0;
  if (hasSelf) {
    const QPointF self = laid.at(placed.front().centre);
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
    const QPointF c = laid.at(node.centre);
    const bool offline = node.node.status == mesh::Status::offline;
    const double r = offline ? 9 : 11;
    const QColor ring = node.node.status == mesh::Status::relay ? pal.amber
                        : offline                               ? pal.meshOffline
                                                                : pal.green;
    p->setPen(QPen(ring, 3));
    p->setBrush(pal.canvas);
    p->drawEllipse(c, r, r);
    const bool selected = !selectedId.isEmpty() && node.node.id == selectedId;
    const bool hovered = !hoveredId.isEmpty() && node.node.id == hoveredId;
    if (selected || hovered) {
      QPen dashed(withAlpha(cyan, selected ? 1.0 : 0.5), 1.5);
      dashed.setDashPattern({3 / 1.5, 4 / 1.5});  // in units of the pen width
      dashed.setCapStyle(Qt::FlatCap);
      p->setPen(dashed);
      p->setBrush(Qt::NoBrush);
      p->drawEllipse(c, 20, 20);
    }
  }

  const std::lock_guard lock(laid.textLock);
  if (laid.preparedScale != scale) {
    for (MeshMapLayout::Label& label : laid.labels)
      label.text.prepare(QTransform::fromScale(scale, scale), *label.font);
    laid.preparedScale = scale;
  }
  for (const MeshMapLayout::Label& label : laid.labels) {
    p->setFont(*label.font);
    p->setPen(label.colour);
    p->drawStaticText(QPointF(label.left, label.top), label.text);
  }
}

std::shared_ptr<const mesh::DashPicture> MeshMapScene::directLines(const MeshMapLayout& layout,
                                                                   QSizeF size, double ratio,
                                                                   const QString& selectedId,
                                                                   const QString& hoveredId,
                                                                   const MwPaletteValues& pal) {
  if (!layout.hasSelf() || size.width() <= 0) return nullptr;
  const auto& placed = layout.placed;
  const double scale = size.width() / mesh::kWidth;
  const QPointF centre = layout.at(placed.front().centre);
  QRectF covered;
  double reach = 0;
  std::vector<QLineF> lines;
  for (std::size_t i = 1; i < placed.size(); ++i) {
    if (placed[i].node.status != mesh::Status::direct) continue;
    const QLineF line(centre, layout.at(placed[i].centre));
    if (line.length() <= 0) continue;
    lines.push_back(line);
    reach = std::max(reach, line.length());
    covered |= QRectF(line.p1(), line.p2()).normalized();
  }
  if (lines.empty()) return nullptr;
  // The lines' width and their smoothed edge round them, in whole item
  // pixels within the item.
  constexpr double kMargin = 2;
  const QRectF bounds = QRectF(QPointF(std::floor((covered.left() - kMargin) * scale),
                                       std::floor((covered.top() - kMargin) * scale)),
                               QPointF(std::ceil((covered.right() + kMargin) * scale),
                                       std::ceil((covered.bottom() + kMargin) * scale)))
                            .intersected(QRectF(QPointF(0, 0), size));
  if (bounds.isEmpty()) return nullptr;
  auto picture = std::make_shared<mesh::DashPicture>();
  picture->lines = QImage(QSize(qCeil(bounds.width() * ratio), qCeil(bounds.height() * ratio)),
                          QImage::Format_ARGB32_Premultiplied);
  picture->lines.fill(Qt::transparent);
  picture->ratio = ratio;
  picture->colour = pal.greenText.rgba();
  {
    QPainter p(&picture->lines);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(ratio, ratio);
    p.translate(-bounds.topLeft());
    p.scale(scale, scale);
    p.setPen(QPen(pal.greenText, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    clearLabelBoxes(&p, layout);
    clearDiscs(&p, layout, selectedId, hoveredId);
    // A renderer that draws the dashes as rings round the self node takes
    // the picture's edge for whatever lies outside it: the edge stays clear.
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    const QRect all = picture->lines.rect();
    for (const QRect& edge :
         {QRect(0, 0, all.width(), 1), QRect(0, all.height() - 1, all.width(), 1),
          QRect(0, 0, 1, all.height()), QRect(all.width() - 1, 0, 1, all.height())})
      p.fillRect(edge, Qt::transparent);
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
