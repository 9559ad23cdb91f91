#include "ui/widgets/mesh_map_scene.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QtMath>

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
                                                     ratio, MwTheme::instance()->pal());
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

// A line runs up to a label and stops short of its text: at every display
// scale, no pixel of the links' picture lies under the ink of a label as
// the nodes' picture draws it, though the relayed line to the sixth peer
// runs through this PC's address.
TEST_F(MeshMapSceneTest, LinesStopShortOfTheLabelsInkAtEveryScale) {
  const auto layout = tenPeers(MwTheme::instance()->body(13, 600), MwTheme::instance()->mono(11));
  for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
    for (int width : {560, 700, 844}) {
      SCOPED_TRACE(testing::Message() << width << " px at " << ratio);
      const QSize pixels(qCeil(width * ratio), qCeil(width * 300.0 / 640 * ratio));
      MeshMapScene scene{layout, MeshMapScene::Layer::links, double(width), {},
                         {},     MwTheme::instance()->pal()};
      const QImage links = scene.render(pixels, ratio);
      scene.layer = MeshMapScene::Layer::nodes;
      const QImage nodes = scene.render(pixels, ratio);
      const double unit = width / mesh::kWidth * ratio;
      int crossed = 0;
      for (const MeshMapLayout::Label& label : layout->labels) {
        const QRect box = QRectF((label.left - 4) * unit, (label.top - 4) * unit,
                                 (label.width + 8) * unit, (label.height + 8) * unit)
                              .toAlignedRect()
                              .intersected(links.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
          for (int x = box.left(); x <= box.right(); ++x)
            crossed += qAlpha(nodes.pixel(x, y)) > 40 && qAlpha(links.pixel(x, y)) > 0;
      }
      EXPECT_EQ(crossed, 0);
    }
  }
}

}  // namespace
