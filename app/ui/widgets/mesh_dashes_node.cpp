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
// dash in a picture of its own and draws it. The pixels are kept by their
// phase along the dash period, so a frame changes only those whose phase
// the step of the shift moved into or out of a dash.
class PaintedDashes : public QSGRenderNode {
 public:
  explicit PaintedDashes(QQuickWindow* window) : window_(window) {}

  void set(const std::shared_ptr<const DashPicture>& picture, double shift) {
    if (picture != picture_) {
      picture_ = picture;
      frame_ = QImage(picture->lines.size(), QImage::Format_ARGB32_Premultiplied);
      frame_.fill(Qt::transparent);
      sortByPhase();
      drawnPhase_ = -1;
    }
    shift_ = shift;
  }

  void render(const RenderState* state) override {
    auto* painter = static_cast<QPainter*>(
        window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
    if (!painter || !picture_ || frame_.isNull()) return;
    light();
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
  static constexpr int kPeriod = static_cast<int>(kDash + kGap) * 64;
  static constexpr int kDashPhases = static_cast<int>(kDash) * 64;

  struct Pixel {
    std::uint32_t index;
    QRgb lit;
  };

  // A pixel at distance d shows a dash when (d - shift) mod 12 < 2, the
  // segments of dashes() along every line at once: its phase d mod 12 lies
  // within the dash's phases from the shift on.
  static bool inDash(int phase, int from) {
    int d = (phase - from) % kPeriod;
    if (d < 0) d += kPeriod;
    return d < kDashPhases;
  }

  void sortByPhase() {
    const QRgb colour = qPremultiply(picture_->colour);
    firstOfPhase_.assign(kPeriod + 1, 0);
    for (const DashPicture::Covered& c : picture_->covered)
      ++firstOfPhase_[c.distance % kPeriod + 1];
    for (int p = 0; p < kPeriod; ++p) firstOfPhase_[p + 1] += firstOfPhase_[p];
    pixels_.resize(picture_->covered.size());
    std::vector<std::uint32_t> next(firstOfPhase_.begin(), firstOfPhase_.end() - 1);
    for (const DashPicture::Covered& c : picture_->covered)
      pixels_[next[c.distance % kPeriod]++] = {c.index, scaled(colour, c.alpha)};
  }

  void setPhase(int phase, bool lit) {
    auto* frame = reinterpret_cast<QRgb*>(frame_.bits());
    for (std::uint32_t i = firstOfPhase_[phase]; i < firstOfPhase_[phase + 1]; ++i)
      frame[pixels_[i].index] = lit ? pixels_[i].lit : 0;
  }

  void light() {
    int from = static_cast<int>(std::lround(std::fmod(shift_, kDash + kGap) * 64)) % kPeriod;
    if (from < 0) from += kPeriod;
    if (from == drawnPhase_) return;
    // Out of the dashes the last frame lit, then into this frame's.
    if (drawnPhase_ >= 0) {
      for (int k = 0; k < kDashPhases; ++k) {
        const int phase = (drawnPhase_ + k) % kPeriod;
        if (!inDash(phase, from)) setPhase(phase, false);
      }
    }
    for (int k = 0; k < kDashPhases; ++k) {
      const int phase = (from + k) % kPeriod;
      if (drawnPhase_ < 0 || !inDash(phase, drawnPhase_)) setPhase(phase, true);
    }
    drawnPhase_ = from;
  }
  static QRgb scaled(QRgb c, std::uint8_t alpha) {
    if (alpha == 255) return c;
    const auto part = [alpha](int v) { return (v * alpha + 127) / 255; };
    return qRgba(part(qRed(c)), part(qGreen(c)), part(qBlue(c)), part(qAlpha(c)));
  }

  QQuickWindow* window_;
  std::shared_ptr<const DashPicture> picture_;
  QImage frame_;
  // The covered pixels by phase, and where each phase's run starts.
  std::vector<Pixel> pixels_;
  std::vector<std::uint32_t> firstOfPhase_;
  double shift_ = 0;
  int drawnPhase_ = -1;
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
