import QtQuick
import Marrowin.Ui

// A role of the phone device page as a tick row: icon, title over
// subtitle, and the tick of its current value.
MwPressable {
    id: row
    property string icon
    property string title
    property string subtitle
    property bool subtitleTechnical: false
    property bool on: false

    checkable: true
    checked: on
    semanticsLabel: title
    minimumHeight: 56
    fillWidth: true

    Item {
        implicitHeight: Math.max(56, texts.implicitHeight + 16)
        MwFocusRing { target: box; states: row.interactionStates }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: 14
            color: MwKit.stateColor(MwTheme.pal, MwTheme.pal.surface, row.interactionStates)
        }
        MwIcon {
            id: roleIcon
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            icon: row.icon
            size: 22
            color: MwTheme.pal.cyanText
        }
        Column {
            id: texts
            anchors.left: roleIcon.right
            anchors.leftMargin: 12
            anchors.right: tick.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            MwText {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: MwTheme.body(15, 600)
                color: MwTheme.pal.text
            }
            MwText {
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: row.subtitleTechnical ? MwTheme.mono(11) : MwTheme.body(13)
                color: MwTheme.pal.textMuted
            }
        }
        MwCheckVisual {
            id: tick
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            checked: row.on
            size: 22
            states: row.interactionStates
        }
    }
}
