import QtQuick
import Marrowin.Ui

Rectangle {
    id: root
    property string text
    property bool mono: false
    property color borderColor: "#22D3EE"
    property color textColor: MwTheme.pal.cyanText

    implicitWidth: 24 + label.implicitWidth
    // The line box, not the text's own extent: Plex draws past a fixed line.
    implicitHeight: 12 + (mono ? MwTheme.lineHeight(12, 1.35) : MwTheme.lineHeight(13, 1.2))
    radius: 999
    color: "transparent"
    border.width: 1
    border.color: borderColor

    MwText {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: root.mono ? MwTheme.mono(12) : MwTheme.body(13)
        lineHeightMode: Text.FixedHeight
        lineHeight: MwTheme.lineHeight(font.pixelSize, root.mono ? 1.35 : 1.2)
        color: root.textColor
    }
}
