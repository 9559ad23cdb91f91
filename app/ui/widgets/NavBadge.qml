import QtQuick
import Marrowin.Ui

// A count or short mark beside a navigation item; a pill when given a background.
Rectangle {
    id: root
    property string text
    property color textColor: MwTheme.pal.textMuted
    property color background: "transparent"
    readonly property bool pill: background.a > 0

    implicitWidth: label.implicitWidth + (pill ? 16 : 0)
    implicitHeight: label.implicitHeight + (pill ? 4 : 0)
    radius: height / 2
    color: background

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: MwTheme.mono(root.pill ? 11 : 12)
        color: root.textColor
        maximumLineCount: 1
    }
}
