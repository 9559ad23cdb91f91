// The baseline of the app benchmarks: a bare Qt Quick window of the app's
// default size, loaded through a QML engine as the app's is.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.loadData(
      QByteArrayLiteral("import QtQuick\n"
                        "Window { width: 1280; height: 800; visible: true;"
                        " color: \"#10141a\"; Text { text: \"Marrowin\" } }\n"));
  if (engine.rootObjects().isEmpty()) return 1;
  return app.exec();
}
