// The baseline of the app benchmarks: a bare Qt Quick window of the app's
// default size, loaded through a QML engine as the app's is. With --pulse
// it also runs one disc pulsing in opacity, the baseline of a page that
// animates a small region.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include "bare_scene.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const bool pulse = app.arguments().contains(QStringLiteral("--pulse"));
  QQmlApplicationEngine engine;
  engine.loadData(bareScene(pulse));
  if (engine.rootObjects().isEmpty()) return 1;
  return app.exec();
}
