import QtQuick
import Marrowin.Ui
import Marrowin.Features.Exit

// A rule's route as a pill that opens and closes the row's route options.
MwPressable {
    id: root
    property routeLook route
    property bool expanded: false

    button: true
    selected: expanded
    semanticsLabel: route.semantics
    minimumHeight: 44
    fillWidth: true

    Rectangle {
        id: pill
        implicitHeight: 38
        radius: 10
        color: MwKit.stateColor(MwTheme.pal, MwTheme.pal.surfaceInset, root.interactionStates)
        border.width: 1
        border.color: root.expanded ? MwTheme.pal.cyan : MwTheme.pal.borderStrong
        Row {
            id: content
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 12
            spacing: 8
            Dot {
                visible: root.route.hasDot
                anchors.verticalCenter: parent.verticalCenter
                diameter: 8
                color: MwTheme.toneFill(MwTheme.pal, root.route.dotTone)
            }
            MwText {
                horizontalAlignment: Text.AlignLeft
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - 14 - 8 - (root.route.hasDot ? 16 : 0)
                textFormat: Text.PlainText
                text: root.route.label
                font: MwTheme.body(13, 600)
                color: MwTheme.toneText(MwTheme.pal, root.route.textTone)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            MwIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 14
                icon: root.expanded ? "chevronUp" : "chevronDown"
                color: root.expanded ? MwTheme.pal.cyanText : MwTheme.pal.textMuted
            }
        }
    }
    MwFocusRing { target: pill; states: root.interactionStates }
}
