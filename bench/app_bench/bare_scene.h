#pragma once

#include <QByteArray>

// The baselines' scene: a Qt Quick window of the app's default size with
// one line of text; with `pulse`, also one disc pulsing in opacity, the
// baseline of a page that animates a small region.
inline QByteArray bareScene(bool pulse) {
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
  return qml;
}
