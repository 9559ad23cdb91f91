import QtQuick
import Marrowin.Ui

Item {
    id: root
    property bool checked: false
    property real size: 20
    property int states: 0

    implicitWidth: size
    implicitHeight: size

    MwFocusRing { target: box; states: root.states }
    Rectangle {
        id: box
        anchors.fill: parent
        radius: MwKit.checkRadius(root.size)
        // An empty box's edge is the kit's faint mark (the muted one while
        // hovered), 2.5:1 on a card by the palette's own choice.
        readonly property var designedContrast: root.checked ? null : ({ ratio: 2.5 })
        color: root.checked ? MwKit.stateColor(MwTheme.pal, "#22D3EE", root.states) : "transparent"
        border.width: root.checked ? 0 : 1.6
        border.color: MwKit.checkBorder(MwTheme.pal, root.states)
        Behavior on color { enabled: Motion.animationsAllowed; ColorAnimation { duration: 120 } }
    }
    MwCheckMark {
        anchors.fill: parent
        visible: root.checked
        color: "#04131A"
    }
}
