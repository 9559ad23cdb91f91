import QtQuick
import Marrowin.Ui

Rectangle {
    id: badge
    property int number: 1
    width: 24
    height: 24
    radius: 12
    color: "#22D3EE"
    MwText {
        anchors.centerIn: parent
        text: badge.number
        font: MwTheme.mono(12, 700)
        color: "#04131A"
        lineHeightMode: Text.FixedHeight
        lineHeight: MwTheme.lineHeight(font.pixelSize, 1)
    }
}
