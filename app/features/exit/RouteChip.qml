import QtQuick
import Marrowin.Ui

// A route as a chip that opens the route sheet. `chip` is a route row of
// the model (label, hasDot, dotColor, textColor, ownExit, active, semantics).
MwPressable {
    id: root
    property var chip: ({})
    readonly property bool active: chip.active === true

    button: true
    semanticsLabel: chip.semantics || ""
    minimumHeight: 44

    Rectangle {
        id: box
        implicitHeight: 36
        radius: 10
        implicitWidth: Math.min(170, 24 + (root.chip.hasDot === true ? 13 : 0)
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
                visible: root.chip.hasDot === true
                anchors.verticalCenter: parent.verticalCenter
                diameter: 7
                color: root.chip.dotColor || "transparent"
            }
            MwText {
                horizontalAlignment: Text.AlignLeft
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, box.width - 24 - 6 - 14 - (root.chip.hasDot === true ? 13 : 0))
                textFormat: Text.PlainText
                text: root.chip.label || ""
                font: root.chip.ownExit ? MwTheme.mono(12, 600) : MwTheme.body(13, 600)
                color: root.chip.textColor || MwTheme.pal.text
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
