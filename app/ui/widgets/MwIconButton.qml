import QtQuick
import Marrowin.Ui

// An icon-only button with its label as tooltip, and an optional count badge.
MwPressable {
    id: root

    property string icon
    property string label
    property real boxSize: 40
    property real iconSize: 20
    property color color: MwTheme.pal.text
    property color borderColor: "transparent"
    property real radius: 10
    property int count: 0

    button: true
    semanticsLabel: label
    tooltip: label
    excludeSemantics: true
    minimumWidth: 44
    minimumHeight: 44

    Item {
        implicitWidth: root.boxSize
        implicitHeight: root.boxSize

        MwFocusRing { target: box; states: root.interactionStates }

        Rectangle {
            id: box
            anchors.fill: parent
            radius: root.radius
            color: root.hovered || root.pressed
                   ? MwKit.stateColor(MwTheme.pal, MwTheme.pal.surface, root.interactionStates)
                   : "transparent"
            border.width: root.borderColor.a > 0 ? 1 : 0
            border.color: root.borderColor
        }

        MwIcon {
            anchors.centerIn: parent
            icon: root.icon
            size: root.iconSize
            color: root.color
        }

        Rectangle {
            id: badge
            objectName: "badge"
            // The count sits on the icon's corner.
            readonly property bool designedOverlap: true
            readonly property string label: MwKit.badgeText(root.count)
            visible: label.length > 0
            anchors.top: parent.top
            anchors.topMargin: MwKit.badgeTop(root.boxSize, root.iconSize)
            anchors.right: parent.right
            anchors.rightMargin: MwKit.badgeEnd(root.boxSize, root.iconSize)
            height: 18
            width: Math.max(18, badgeText.implicitWidth + 10)
            radius: 9
            color: "#22D3EE"
            border.width: 2
            border.color: MwTheme.pal.chrome

            MwText {
                id: badgeText
                objectName: "badgeText"
                // "99+" keeps its order in right-to-left pages.
                LayoutMirroring.enabled: false
                anchors.centerIn: parent
                text: badge.label
                font: MwTheme.mono(10, 700)
                color: "#04131A"
                lineHeightMode: Text.FixedHeight
                lineHeight: MwTheme.lineHeight(font.pixelSize, 1)
            }
        }
    }
}
