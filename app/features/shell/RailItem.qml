import QtQuick
import Marrowin.Ui

// One button of the collapsed sidebar, for a row of SidebarModel's entries;
// a dot stands for the entry's badge.
SidebarEntry {
    id: root
    required property string badge
    readonly property bool hasBadge: badge.length > 0

    objectName: "railItem" + dest
    tooltip: label
    // The rail has only icons: its labels come sooner than other tooltips.
    tooltipDelay: 350
    minimumWidth: 44
    minimumHeight: 44
    boxWidth: 44
    boxHeight: 44
    boxRadius: 12
    activeAlpha: 0.14

    MwIcon {
        anchors.centerIn: parent
        icon: root.icon || "none"
        size: 20
        color: root.ink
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
