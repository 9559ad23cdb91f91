#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

#include "ui/mw_palette_values.h"
#include "ui/widgets/latest_on_worker.h"
#include "ui/widgets/mesh_map_layout.h"
#include "ui/widgets/mesh_map_scene.h"
#include "wait_for.h"

namespace mesh = mw::ui::mesh;

namespace {

QFont pixels(int size) {
  QFont font;
  font.setPixelSize(size);
  return font;
}

mesh::Node self() {
  return {QStringLiteral("me"), QStringLiteral("this PC"), QStringLiteral("100.101.0.2"),
          mesh::Status::self};
}

// A map too large to lay out and paint on the UI thread, a quarter of its
// peers direct.
MeshNodeList peers(int count) {
  std::vector<mesh::Node> nodes;
  for (int i = 0; i < count; ++i)
    nodes.push_back({QStringLiteral("p%1").arg(i), QStringLiteral("peer-%1").arg(i),
                     QStringLiteral("%1 ms").arg(i),
                     i % 4 == 0   ? mesh::Status::direct
                     : i % 4 == 1 ? mesh::Status::relay
                                  : mesh::Status::offline});
  return MeshNodeList(std::move(nodes));
}

// The mesh map's jobs as its canvas hands them to the worker: each one
// copies what the map shows when it starts, while this thread goes on
// changing it.
struct Map {
  explicit Map(QObject* view)
      : layouter(
            view,
            [this]() -> std::optional<LatestOnWorker<std::shared_ptr<MeshMapLayout>>::Job> {
              return [me = self(), nodes = nodes, name = nameFont, sub = subFont, pal = pal] {
                return MeshMapLayout::layOut(me, nodes, false, name, sub, pal);
              };
            },
            [this](std::shared_ptr<MeshMapLayout> l) { laid = std::move(l); }),
        still(painterOf(view, MeshMapScene::Layer::still, stillPicture)),
        overHalo(painterOf(view, MeshMapScene::Layer::overHalo, overHaloPicture)),
        lines(
            view,
            [this]() -> std::optional<LatestOnWorker<DashLines>::Job> {
              return [laid = laid, size = size, ratio = ratio, selected = selectedId, pal = pal] {
                return MeshMapScene::directLines(*laid, size, ratio, selected, {}, pal);
              };
            },
            [this](DashLines picture) { directLines = std::move(picture); }) {}

  using DashLines = std::shared_ptr<const mesh::DashPicture>;

  MeshMapScene scene(MeshMapScene::Layer layer) const {
    return MeshMapScene{laid, layer, size, selectedId, {}, pal};
  }

  void wantPictures() {
    still.want();
    overHalo.want();
    lines.want();
  }
  bool running() const {
    return layouter.running() || still.running() || overHalo.running() || lines.running();
  }

  MeshNodeList nodes = peers(120);
  QFont nameFont = pixels(13);
  QFont subFont = pixels(11);
  MwPaletteValues pal = MwPaletteValues::dark();
  QSizeF size{640, 300};
  double ratio = 1;
  QString selectedId;

  std::shared_ptr<MeshMapLayout> laid;
  QImage stillPicture;
  QImage overHaloPicture;
  DashLines directLines;

  LatestOnWorker<std::shared_ptr<MeshMapLayout>> layouter;
  LatestOnWorker<QImage> still;
  LatestOnWorker<QImage> overHalo;
  LatestOnWorker<DashLines> lines;

 private:
  LatestOnWorker<QImage> painterOf(QObject* view, MeshMapScene::Layer layer, QImage& into) {
    return LatestOnWorker<QImage>(
        view,
        [this, layer]() -> std::optional<LatestOnWorker<QImage>::Job> {
          return [scene = scene(layer), ratio = ratio] { return scene.render(ratio); };
        },
        [&into](QImage picture) { into = std::move(picture); });
  }
};

class MeshMapWorkerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "mesh_map_worker_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // kept until exit: Qt dislikes a second one
  }
  void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }
};

// Nodes changed while the layout runs: what lands is the layout of the last
// nodes asked for, as laid out here.
TEST_F(MeshMapWorkerTest, LayoutLandsForTheLastNodesAskedWhileItRan) {
  QObject view;
  Map map(&view);
  map.layouter.want();
  for (int count : {200, 90, 150}) {
    map.nodes = peers(count);
    map.layouter.want();
  }
  ASSERT_TRUE(mwtest::waitFor([&] { return !map.layouter.running(); }));
  ASSERT_NE(map.laid, nullptr);
  const auto here =
      MeshMapLayout::layOut(self(), map.nodes, false, map.nameFont, map.subFont, map.pal);
  ASSERT_EQ(map.laid->placed.size(), here->placed.size());
  for (std::size_t i = 0; i < here->placed.size(); ++i) {
    EXPECT_EQ(map.laid->placed[i].node.id, here->placed[i].node.id);
    EXPECT_EQ(map.laid->placed[i].centre, here->placed[i].centre);
  }
  ASSERT_EQ(map.laid->labels.size(), here->labels.size());
  for (std::size_t i = 0; i < here->labels.size(); ++i) {
    EXPECT_EQ(map.laid->labels[i].text.text(), here->labels[i].text.text());
    EXPECT_EQ(map.laid->labels[i].left, here->labels[i].left);
  }
}

// Two layers painted on workers from one layout, and its direct lines, while
// this thread changes the selection and the size and paints that layout
// itself at another scale (as a small map's frame does): the labels' glyphs
// are prepared for one scale at a time, and what lands is the picture of
// the last state asked for.
TEST_F(MeshMapWorkerTest, PicturesLandForTheLastSelectionAndSizeWhileThisThreadPaintsToo) {
  QObject view;
  Map map(&view);
  map.laid = MeshMapLayout::layOut(self(), map.nodes, false, map.nameFont, map.subFont, map.pal);
  map.wantPictures();
  const QSizeF sizes[] = {{900, 420}, {480, 225}, {760, 356}};
  const char* selected[] = {"p0", "p8", "p13"};
  for (int i = 0; i < 3; ++i) {
    map.size = sizes[i];
    map.ratio = i == 1 ? 2 : 1.25;
    map.selectedId = QString::fromLatin1(selected[i]);
    map.wantPictures();
    const QImage frame =
        MeshMapScene{map.laid, MeshMapScene::Layer::still, {320, 150}, {}, {}, map.pal}.render(1.5);
    EXPECT_FALSE(frame.isNull());
  }
  ASSERT_TRUE(mwtest::waitFor([&] { return !map.running(); }));

  EXPECT_EQ(map.stillPicture, map.scene(MeshMapScene::Layer::still).render(map.ratio));
  EXPECT_EQ(map.overHaloPicture, map.scene(MeshMapScene::Layer::overHalo).render(map.ratio));
  const auto lines =
      MeshMapScene::directLines(*map.laid, map.size, map.ratio, map.selectedId, {}, map.pal);
  ASSERT_NE(map.directLines, nullptr);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(map.directLines->lines, lines->lines);
  EXPECT_EQ(map.directLines->bounds, lines->bounds);
  EXPECT_EQ(map.directLines->covered.size(), lines->covered.size());
}

}  // namespace
