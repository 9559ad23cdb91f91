import QtQuick
import Marrowin.Ui

// One game profile: its monogram, short name and ports; a tap applies it.
MwPressable {
    id: root
    property var profile: ({})

    button: true
    semanticsLabel: root.profile.label || ""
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
            text: root.profile.abbr || ""
            background: root.profile.bg || MwTheme.pal.surfaceInset
            foreground: root.profile.fg || MwTheme.pal.text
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
                text: root.profile.shortName || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.body(14, 600)
                color: MwTheme.pal.text
                elide: Text.ElideRight
            }
            MwText {
                width: parent.width
                text: root.profile.ports || ""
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
