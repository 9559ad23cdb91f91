// Frame time of the mesh map with twelve animating peers against an empty
// frame of the same window, offscreen with the software renderer.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "ui/fonts.h"
#include "ui/motion.h"

namespace {

constexpr int kWarmUp = 30;
constexpr int kFrames = 400;

const char* kScene = R"(
  import QtQuick
  import Marrowin.Ui
  Rectangle {
    width: 800
    height: 375
    // Flipping between two near shades repaints the whole window every frame,
    // with or without the map.
    property bool shade: false
    color: shade ? Qt.darker(MwTheme.pal.canvas, 1.01) : MwTheme.pal.canvas
    property alias mapVisible: map.visible
    MeshMap {
      id: map
      objectName: "map"
      width: parent.width
      selfNode: ({id: "me", name: "workstation", subLabel: "100.64.0.1", status: "self"})
      peers: {
        const out = []
        const kinds = ["direct", "relay", "offline", "direct"]
        for (let i = 0; i < 12; ++i)
          out.push({id: "p" + i, name: "device-" + (i + 1), subLabel: (10 + i) + " ms",
                    status: kinds[i % 4]})
        return out
      }
      selectedId: "p3"
    }
  })";

// Median wall time of one rendered frame, in milliseconds.
double frameMs(QQuickWindow& window, QQuickItem* scene, bool map) {
  scene->setProperty("mapVisible", map);
  QQuickItem* mapItem = scene->findChild<QQuickItem*>(QStringLiteral("map"));
  std::vector<double> samples;
  double t = 0;
  for (int i = 0; i < kWarmUp + kFrames; ++i) {
    t += 1.0 / 60;
    if (mapItem != nullptr) mapItem->setProperty("time", t);
    scene->setProperty("shade", i % 2 == 0);
    QElapsedTimer timer;
    timer.start();
    const QImage frame = window.grabWindow();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (frame.isNull()) return -1;
    if (i >= kWarmUp) samples.push_back(ms);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  mw::ui::registerFonts();
  Motion::instance()->setAnimationsAllowed(true);

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine);
  component.setData(kScene, QUrl(QStringLiteral("qrc:/bench/mesh_map.qml")));
  std::unique_ptr<QObject> object(component.create());
  auto* scene = qobject_cast<QQuickItem*>(object.get());
  if (scene == nullptr) {
    std::fprintf(stderr, "bench_mesh_map: %s\n", qPrintable(component.errorString()));
    return 1;
  }
  QQuickWindow window;
  window.resize(800, 375);
  scene->setParentItem(window.contentItem());
  window.show();

  const double empty = frameMs(window, scene, false);
  const double mesh = frameMs(window, scene, true);
  if (empty <= 0 || mesh <= 0) {
    std::fprintf(stderr, "bench_mesh_map: no frame rendered\n");
    return 1;
  }
  std::printf("empty frame        %.3f ms\n", empty);
  std::printf("mesh map, 12 peers %.3f ms\n", mesh);
  std::printf("ratio              %.2fx (target <= 4x, under 4 ms)\n", mesh / empty);
  return 0;
}
