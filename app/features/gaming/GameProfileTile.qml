import QtQuick
import Marrowin.Ui

// One game profile, a row of the profiles model: its monogram, short name
// and ports; a tap applies it.
MwPressable {
    id: root
    required property string key
    required property string shortName
    required property string abbr
    required property color bg
    required property color fg
    required property string ports
    required property string label

    button: true
    semanticsLabel: root.label
    minimumHeight: 68
    fillWidth: true

    Rectangle {
        implicitHeight: 68
        radius: 14
        color: MwKit.stateColor(MwTheme.pal, MwTheme.pal.surface, root.interactionStates)
        border.width: 1
        border.color: MwKit.isHovered(root.interactionStates) ? MwTheme.pal.gamingBorder : MwTheme.pal.border
        MwFocusRing { target: parent; states: root.interactionStates }
        // Held in a box: the monogram itself never mirrors, its place does.
        Item {
            id: mono
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
        Monogram {
            size: 44
            fontSize: 15
            text: root.abbr
            background: root.bg
            foreground: root.fg
        }
        }
        Column {
            anchors.left: mono.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            MwText {
                width: parent.width
                text: root.shortName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.body(14, 600)
                color: MwTheme.pal.text
                elide: Text.ElideRight
            }
            MwText {
                width: parent.width
                text: root.ports
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.mono(11)
                color: MwTheme.pal.textMuted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
