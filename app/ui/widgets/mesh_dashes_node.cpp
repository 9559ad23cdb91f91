#include "ui/widgets/mesh_dashes_node.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTextureMaterial>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/widgets/mesh_layout.h"

namespace mw::ui::mesh {

namespace {

constexpr double kDash = 2;
constexpr double kGap = 10;

// The rings of one frame, as (inner, outer) radii in canvas units.
std::vector<std::pair<double, double>> ringsOf(const DashPicture& p, double shift) {
  return dashes(p.reach, kDash, kGap, shift);
}

// Software renderer: each frame lights the covered pixels that lie on a
// dash in a picture of its own and draws it.
class PaintedDashes : public QSGRenderNode {
 public:
  explicit PaintedDashes(QQuickWindow* window) : window_(window) {}

  void set(const std::shared_ptr<const DashPicture>& picture, double shift) {
    if (picture != picture_) {
      picture_ = picture;
      frame_ = QImage(picture->lines.size(), QImage::Format_ARGB32_Premultiplied);
      frame_.fill(Qt::transparent);
      drawnShift_ = -1;
    }
    shift_ = shift;
  }

  void render(const RenderState* state) override {
    auto* painter = static_cast<QPainter*>(
        window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
    if (!painter || !picture_ || frame_.isNull()) return;
    if (drawnShift_ != shift_) light();
    // Only the frame's dirty region (in window coordinates, so before the
    // transform): what lies above outside it is not painted again.
    if (const QRegion* clip = state->clipRegion()) painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    painter->drawImage(picture_->bounds, frame_);
  }
  StateFlags changedStates() const override { return {}; }
  RenderingFlags flags() const override { return BoundedRectRendering; }
  QRectF rect() const override { return picture_ ? picture_->bounds : QRectF(); }

 private:
  // A pixel at distance d shows a dash when (d - shift) mod 12 < 2, the
  // segments of dashes() along every line at once.
  void light() {
    const QRgb colour = qPremultiply(picture_->colour);
    const int period = static_cast<int>(kDash + kGap) * 64;
    const int dash = static_cast<int>(kDash) * 64;
    const int shift = static_cast<int>(std::lround(std::fmod(shift_, kDash + kGap) * 64));
    auto* pixels = reinterpret_cast<QRgb*>(frame_.bits());
    for (const DashPicture::Covered& c : picture_->covered) {
      int phase = (c.distance - shift) % period;
      if (phase < 0) phase += period;
      pixels[c.index] = phase < dash ? scaled(colour, c.alpha) : 0;
    }
    drawnShift_ = shift_;
  }
  static QRgb scaled(QRgb c, std::uint8_t alpha) {
    if (alpha == 255) return c;
    const auto part = [alpha](int v) { return (v * alpha + 127) / 255; };
    return qRgba(part(qRed(c)), part(qGreen(c)), part(qBlue(c)), part(qAlpha(c)));
  }

  QQuickWindow* window_;
  std::shared_ptr<const DashPicture> picture_;
  QImage frame_;
  double shift_ = 0;
  double drawnShift_ = -1;
};

// Other renderers: the rings as triangles, textured with the picture.
class RingDashes : public QSGGeometryNode {
 public:
  RingDashes() : geometry_(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0) {
    geometry_.setDrawingMode(QSGGeometry::DrawTriangles);
    setGeometry(&geometry_);
    material_.setFiltering(QSGTexture::Linear);
    setMaterial(&material_);
  }

  void set(QQuickWindow* window, const std::shared_ptr<const DashPicture>& picture, double shift) {
    if (picture != picture_) {
      picture_ = picture;
      texture_.reset(window->createTextureFromImage(picture->lines));
      material_.setTexture(texture_.get());
      markDirty(DirtyMaterial);
    }
    const DashPicture& p = *picture_;
    const auto rings = ringsOf(p, shift);
    std::vector<QSGGeometry::TexturedPoint2D> points;
    const auto vertex = [&](double radius, double angle) {
      const QPointF at = p.centre + QPointF(std::cos(angle), std::sin(angle)) * radius * p.unit;
      QSGGeometry::TexturedPoint2D v;
      v.set(static_cast<float>(at.x()), static_cast<float>(at.y()),
            static_cast<float>((at.x() - p.bounds.x()) / p.bounds.width()),
            static_cast<float>((at.y() - p.bounds.y()) / p.bounds.height()));
      return v;
    };
    for (auto [inner, outer] : rings) {
      // Segments about 8 px long on the outer edge: under half a pixel off the circle.
      const int n = std::clamp(qCeil(2 * M_PI * outer * p.unit / 8), 16, 512);
      for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
        const auto ia = vertex(inner, a), ib = vertex(inner, b);
        const auto oa = vertex(outer, a), ob = vertex(outer, b);
        points.insert(points.end(), {ia, oa, ob, ia, ob, ib});
      }
    }
    geometry_.allocate(static_cast<int>(points.size()));
    std::copy(points.begin(), points.end(), geometry_.vertexDataAsTexturedPoint2D());
    markDirty(DirtyGeometry);
  }

 private:
  QSGGeometry geometry_;
  QSGTextureMaterial material_;
  std::unique_ptr<QSGTexture> texture_;
  std::shared_ptr<const DashPicture> picture_;
};

}  // namespace

QSGNode* updateDashNode(QSGNode* old, QQuickWindow* window,
                        const std::shared_ptr<const DashPicture>& picture, double shift) {
  if (!picture || picture->lines.isNull() || picture->bounds.isEmpty()) {
    delete old;
    return nullptr;
  }
  if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
    auto* node = dynamic_cast<PaintedDashes*>(old);
    if (!node) {
      delete old;
      node = new PaintedDashes(window);
    }
    node->set(picture, shift);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
  }
  auto* node = dynamic_cast<RingDashes*>(old);
  if (!node) {
    delete old;
    node = new RingDashes;
  }
  node->set(window, picture, shift);
  return node;
}

}  // namespace mw::ui::mesh
