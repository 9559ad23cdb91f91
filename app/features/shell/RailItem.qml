import QtQuick
import Marrowin.Ui

// One button of the collapsed sidebar, for a row of SidebarModel's entries;
// a dot stands for the entry's badge.
MwPressable {
    id: root
    required property int dest
    required property string icon
    required property string label
    required property bool active
    required property bool gaming
    required property string badge
    readonly property bool hasBadge: badge.length > 0
    readonly property color tint: gaming ? MwTheme.pal.violet : MwTheme.pal.cyan

    objectName: "railItem" + dest
    button: true
    semanticsLabel: label
    tooltip: label
    // The rail has only icons: its labels come sooner than other tooltips.
    tooltipDelay: 350
    selected: active
    excludeSemantics: true
    minimumWidth: 44
    minimumHeight: 44

    Item {
        implicitWidth: 44
        implicitHeight: 44

        MwFocusRing { target: box; states: root.interactionStates }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: 12
            color: root.active ? MwTheme.alpha(root.tint, 0.14)
                               : (root.hovered || root.pressed
                                  ? MwKit.stateColor(MwTheme.pal, MwTheme.pal.chrome, root.interactionStates)
                                  : "transparent")
        }
        MwIcon {
            anchors.centerIn: parent
            icon: root.icon || "none"
            size: 20
            color: root.active ? (root.gaming ? MwTheme.pal.violetText : MwTheme.pal.cyanText)
                               : MwTheme.pal.textSoft
        }
        Rectangle {
            objectName: "railDot"
            visible: root.hasBadge
            width: 8
            height: 8
            radius: 4
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 8
            anchors.rightMargin: 8
            color: root.tint
            border.width: 1.5
            border.color: MwTheme.pal.chrome
        }
    }
}
