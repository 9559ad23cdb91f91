import QtQuick
import Marrowin.Ui

// "● LIVE · 12 min" on a green pill; the time moves when the page redraws.
Rectangle {
    id: root
    property string text
    property real padH: 9
    property real padV: 3

    implicitWidth: label.implicitWidth + 2 * padH
    implicitHeight: label.implicitHeight + 2 * padV
    radius: height / 2
    color: Qt.alpha(MwTheme.pal.green, 0.14)
    // The room controls fix the pill's tint and ink: 4.3:1 in the light palette.
    readonly property var designedContrast: MwTheme.pal.isDark
        ? null : ({ ratio: 4.3, color: MwTheme.pal.greenText })
    MwText {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: MwTheme.mono(11)
        color: MwTheme.pal.greenText
    }
}
