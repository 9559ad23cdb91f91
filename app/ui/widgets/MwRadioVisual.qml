import QtQuick
import Marrowin.Ui

Item {
    id: root
    property bool selected: false
    property int states: 0

    implicitWidth: 20
    implicitHeight: 20

    MwFocusRing { target: ring; states: root.states }
    Rectangle {
        id: ring
        anchors.fill: parent
        radius: 10
        color: "transparent"
        // The kit's fixed rings: the faint mark when off (2.5:1 on a card),
        // the accent cyan when on (1.6:1 on a light selected row), by the
        // palette's own choice.
        readonly property var designedContrast: ({ ratio: root.selected ? 1.6 : 2.5 })
        border.width: root.selected ? 2 : 1.6
        border.color: root.selected ? "#22D3EE" : MwKit.checkBorder(MwTheme.pal, root.states)
        Behavior on border.color { enabled: Motion.animationsAllowed; ColorAnimation { duration: 120 } }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 10
        height: 10
        radius: 5
        color: "#22D3EE"
        opacity: root.selected ? 1 : 0
        Behavior on opacity { enabled: Motion.animationsAllowed; NumberAnimation { duration: 120 } }
    }
}
