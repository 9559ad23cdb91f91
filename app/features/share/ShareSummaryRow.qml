import QtQuick
import Marrowin.Ui

// One line of the summary: a label filling the width, then the value.
Item {
    id: row
    property string label
    property string value
    property bool ltrLabel: false
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 4

    MwText {
        id: labelText
        anchors.left: parent.left
        anchors.right: valueText.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        font: MwTheme.body(13)
        color: MwTheme.pal.text
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
    }
    MwText {
        id: valueText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.value
        textFormat: Text.PlainText
        font: MwTheme.mono(12)
        color: MwTheme.pal.textSoft
    }
}
