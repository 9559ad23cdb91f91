import QtQuick
import Marrowin.Ui

// A key over a technical value; the value stays left-to-right.
Rectangle {
    id: tile
    property string key
    property string value
    property bool dense: false
    property color background: MwTheme.pal.surfaceInset

    radius: dense ? 12 : 10
    color: background
    implicitWidth: Math.max(keyText.implicitWidth, valueText.implicitWidth) + 24
    implicitHeight: column.implicitHeight + 20

    Column {
        id: column
        x: 12
        y: 10
        width: tile.width - 24
        MwText {
            id: keyText
            width: parent.width
            text: tile.key
            textFormat: Text.PlainText
            font: MwTheme.body(tile.dense ? 11 : 12)
            color: MwTheme.pal.textMuted
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        LtrText {
            id: valueText
            width: parent.width
            text: tile.value
            font: MwTheme.mono(tile.dense ? 13 : 14)
            lineHeightMode: Text.FixedHeight
            lineHeight: MwTheme.lineHeight(font.pixelSize, 1.45)
            color: MwTheme.pal.text
        }
    }
}
