// Frame time of the animated mesh map (its dashes moved each frame) against
// an empty frame of the same window, offscreen with the software renderer
// (or, with --default-renderer, Qt Quick's default one where the platform
// offers it), with twelve peers and at each account size: a frame should
// cost about the same whatever the number of peers.
//
//   bench_mesh_map [--devices 100,1000,10000] [--default-renderer]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "device_sizes.h"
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
    property int count: 12
    MeshMap {
      id: map
      objectName: "map"
      width: parent.width
      selfNode: ({id: "me", name: "workstation", subLabel: "100.64.0.1", status: "self"})
      peers: {
        const out = []
        const kinds = ["direct", "relay", "offline", "direct"]
        for (let i = 0; i < count; ++i)
          out.push({id: "p" + i, name: "device-" + (i + 1), subLabel: (10 + i) + " ms",
                    status: kinds[i % 4]})
        return out
      }
      selectedId: "p3"
    }
  })";

// Turns the event loop until no layer of the map is still painting: a
// large map's pictures land from a worker, and a frame timed before they
// land draws nothing of them.
bool picturesLanded(QQuickWindow& window, QQuickItem* scene) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    window.grabWindow();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    bool painting = false;
    for (QQuickItem* item : scene->findChildren<QQuickItem*>())
      painting |= item->property("painting").toBool();
    if (!painting) return true;
    if (waited.elapsed() > 60000) return false;
  }
}

// Median wall time of one rendered frame, in milliseconds.
double frameMs(QQuickWindow& window, QQuickItem* scene, bool map) {
  scene->setProperty("mapVisible", map);
  if (map && !picturesLanded(window, scene)) return -1;
  QQuickItem* dashes = scene->findChild<QQuickItem*>(QStringLiteral("meshDashes"));
  std::vector<double> samples;
  for (int i = 0; i < kWarmUp + kFrames; ++i) {
    // The dashes' step at 20 steps a second of the 1.4 s cycle.
    if (dashes != nullptr) dashes->setProperty("dashShift", (i % 28) * 24.0 / 28);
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
  const auto sizes = mwbench::deviceSizes(argc, argv, mwbench::kDefaultSizes);
  if (sizes.empty()) return 2;
  const bool defaultRenderer = mwbench::hasFlag(argc, argv, "--default-renderer");
  // The default renderer needs what the platform offers (an X server with
  // OpenGL, say): its platform is left to the environment.
  if (!defaultRenderer || !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!defaultRenderer) qputenv("QT_QUICK_BACKEND", "software");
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
  if (empty <= 0) {
    std::fprintf(stderr, "bench_mesh_map: no frame rendered\n");
    return 1;
  }
  const auto api = window.rendererInterface()->graphicsApi();
  std::printf("renderer: %s\n", api == QSGRendererInterface::Software ? "software"
                                : api == QSGRendererInterface::OpenGL ? "OpenGL"
                                                                      : "other hardware");
  std::printf("empty frame              %8.3f ms\n", empty);
  std::vector<int> counts = {12};
  counts.insert(counts.end(), sizes.begin(), sizes.end());
  double twelve = 0;
  for (const int n : counts) {
    scene->setProperty("count", n);
    const double mesh = frameMs(window, scene, true);
    if (mesh <= 0) {
      std::fprintf(stderr, "bench_mesh_map: no frame rendered\n");
      return 1;
    }
    if (n == 12) twelve = mesh;
    std::printf("mesh map, %5d peers     %8.3f ms  ratio %5.2fx (target <= 4x, under 4 ms)", n,
                mesh, mesh / empty);
    if (n != 12)
      std::printf("; %+.5f ms per peer over 12", mwbench::perDevice(12, twelve, n, mesh));
    std::printf("\n");
  }
  return 0;
}
