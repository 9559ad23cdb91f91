// The baseline of the app benchmarks: a bare Qt Quick window of the app's
// default size, loaded through a QML engine as the app's is. With --pulse
// it also runs one disc pulsing in opacity, the baseline of a page that
// animates a small region.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const bool pulse = app.arguments().contains(QStringLiteral("--pulse"));
  QQmlApplicationEngine engine;
  QByteArray qml = QByteArrayLiteral(
      "import QtQuick\n"
      "Window { width: 1280; height: 800; visible: true;"
      " color: \"#10141a\"; Text { text: \"Marrowin\" }\n");
  if (pulse) {
    qml += QByteArrayLiteral(
        "Rectangle { x: 610; y: 370; width: 60; height: 60; radius: 30; color: \"#22d3ee\"\n"
        "  SequentialAnimation on opacity { loops: Animation.Infinite\n"
        "    NumberAnimation { from: 0.2; to: 0.6; duration: 1200; easing.type: Easing.InOutSine "
        "}\n"
        "    NumberAnimation { from: 0.6; to: 0.2; duration: 1200; easing.type: Easing.InOutSine }"
        " } }\n");
  }
  qml += "}\n";
  engine.loadData(qml);
  if (engine.rootObjects().isEmpty()) return 1;
  return app.exec();
}
