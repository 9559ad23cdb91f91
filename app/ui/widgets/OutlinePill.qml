import QtQuick
import Marrowin.Ui

Rectangle {
    id: root
    property string text
    property bool mono: false
    property color borderColor: "#22D3EE"
    property color textColor: MwTheme.pal.cyanText

    implicitWidth: 24 + label.implicitWidth
    implicitHeight: 12 + label.implicitHeight
    radius: 999
    color: "transparent"
    border.width: 1
    border.color: borderColor

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: root.mono ? MwTheme.mono(12) : MwTheme.body(13)
        lineHeight: root.mono ? 1.35 : 1.2
        color: root.textColor
    }
}
