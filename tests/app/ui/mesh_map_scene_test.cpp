#include "ui/widgets/mesh_map_scene.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QtMath>

#include <cmath>

#include "quick_harness.h"
#include "ui/format/ltr.h"
#include "ui/mw_theme.h"

namespace mesh = mw::ui::mesh;

namespace {

class MeshMapSceneTest : public testing::Test {
 protected:
  void SetUp() override { QuickHarness::ensureApp(); }

  static QFont plain(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
  }

  // This PC and ten peers on the ellipse, the first four direct, as a
  // dozen-device account shows them.
  static std::shared_ptr<MeshMapLayout> tenPeers(QFont name = plain(13), QFont sub = plain(11)) {
    std::vector<mesh::Node> peers;
    for (int i = 0; i < 10; ++i)
      peers.push_back({QStringLiteral("p%1").arg(i), QStringLiteral("peer-%1").arg(i),
                       QStringLiteral("%1 ms").arg(i),
                       i < 4   ? mesh::Status::direct
                       : i < 6 ? mesh::Status::relay
                               : mesh::Status::offline});
    return MeshMapLayout::layOut(
        mesh::Node{QStringLiteral("me"), QStringLiteral("vm"),
                   "you · " + mw::ui::ltr(QStringLiteral("100.101.0.2")), mesh::Status::self},
        MeshNodeList(std::move(peers)), false, name, sub, MwTheme::instance()->pal());
  }
};

// Outside its picture the moving dashes take the picture's edge (a renderer
// stretches the last pixels of a texture outwards): every edge pixel is
// clear, at any width and pixel ratio, or a dashed line runs on from the
// self node past the map.
TEST_F(MeshMapSceneTest, DirectLinesLeaveThePictureEdgeClear) {
  const auto layout = tenPeers();
  for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
    for (int width = 420; width <= 900; width += 37) {
      SCOPED_TRACE(testing::Message() << width << " px at " << ratio);
      const auto picture = MeshMapScene::directLines(*layout, QSizeF(width, width * 300.0 / 640),
                                                     ratio, {}, {}, MwTheme::instance()->pal());
      ASSERT_NE(picture, nullptr);
      const QImage& lines = picture->lines;
      const auto row = [&](int y) { return reinterpret_cast<const QRgb*>(lines.constScanLine(y)); };
      const int last = lines.width() - 1;
      int inked = 0;
      for (int x = 0; x <= last; ++x)
        inked += qAlpha(row(0)[x]) != 0 || qAlpha(row(lines.height() - 1)[x]) != 0;
      for (int y = 0; y < lines.height(); ++y)
        inked += qAlpha(row(y)[0]) != 0 || qAlpha(row(y)[last]) != 0;
      ASSERT_EQ(inked, 0);
    }
  }
}

// The moving dashes are drawn over the still picture of the nodes and their
// labels: at every display scale none of their pixels lies on a label's box
// or a node's disc and ring, nor on the dashed circle of the selected peer.
TEST_F(MeshMapSceneTest, MovingDashesLeaveLabelsAndNodesUncovered) {
  const auto layout = tenPeers(MwTheme::instance()->body(13, 600), MwTheme::instance()->mono(11));
  for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
    for (int width : {560, 700, 844}) {
      SCOPED_TRACE(testing::Message() << width << " px at " << ratio);
      const auto picture =
          MeshMapScene::directLines(*layout, QSizeF(width, width * 300.0 / 640), ratio,
                                    QStringLiteral("p1"), {}, MwTheme::instance()->pal());
      ASSERT_NE(picture, nullptr);
      const double unit = width / mesh::kWidth;
      int covering = 0;
      for (const mesh::DashPicture::Covered& c : picture->covered) {
        const int w = picture->lines.width();
        // The pixel's centre, in canvas units.
        const QPointF at =
            (picture->bounds.topLeft() + QPointF(c.index % w + 0.5, c.index / w + 0.5) / ratio) /
            unit;
        for (const MeshMapLayout::Label& label : layout->labels)
          covering += QRectF(label.left, label.top, label.width, label.height).contains(at);
        for (const mesh::Placed& node : layout->placed) {
          const double r = node.node.id == QStringLiteral("p1")        ? 20.75
                           : node.isSelf                               ? 17.5
                           : node.node.status == mesh::Status::offline ? 10.5
                                                                       : 12.5;
          const QPointF d = at - layout->at(node.centre);
          covering += std::hypot(d.x(), d.y()) < r;
        }
      }
      EXPECT_EQ(covering, 0);
    }
  }
}

}  // namespace
