import QtQuick
import Marrowin.Ui
import Marrowin.Features.Exit

// A route as a chip that opens the route sheet.
MwPressable {
    id: root
    property routeLook chip
    readonly property bool active: chip.active

    button: true
    semanticsLabel: chip.semantics
    minimumHeight: 44

    Rectangle {
        id: box
        implicitHeight: 36
        radius: 10
        implicitWidth: Math.min(170, 24 + (root.chip.hasDot ? 13 : 0)
                                      + label.implicitWidth + 6 + 14)
        border.width: 1
        border.color: root.active ? MwTheme.pal.cyan : MwTheme.pal.borderStrong
        color: root.active ? Qt.alpha(MwTheme.pal.cyan, 0.10)
               : MwKit.stateColor(MwTheme.pal, MwTheme.pal.surfaceInset, root.interactionStates)
        Row {
            id: content
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 12
            spacing: 6
            Dot {
                visible: root.chip.hasDot
                anchors.verticalCenter: parent.verticalCenter
                diameter: 7
                color: MwTheme.toneFill(MwTheme.pal, root.chip.dotTone)
            }
            MwText {
                horizontalAlignment: Text.AlignLeft
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, box.width - 24 - 6 - 14 - (root.chip.hasDot ? 13 : 0))
                textFormat: Text.PlainText
                text: root.chip.label
                font: root.chip.ownExit ? MwTheme.mono(12, 600) : MwTheme.body(13, 600)
                color: MwTheme.toneText(MwTheme.pal, root.chip.textTone)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            MwIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 14
                icon: "chevronDown"
                color: root.active ? MwTheme.pal.cyanText : MwTheme.pal.textMuted
            }
        }
    }
    MwFocusRing { target: box; states: root.interactionStates }
}
