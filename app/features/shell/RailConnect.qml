import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// The rail's connect switch of this PC: the laptop with a green or red dot.
MwPressable {
    id: root
    property SidebarModel model

    objectName: "railConnect"
    toggle: true
    toggled: model.connected
    semanticsLabel: model.railConnectLabel
    tooltip: model.railConnectLabel
    excludeSemantics: true
    minimumWidth: 44
    minimumHeight: 44
    onTapped: model.toggleConnected()

    Item {
        implicitWidth: 44
        implicitHeight: 44
        MwFocusRing { target: box; states: root.interactionStates }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: 12
            color: root.hovered || root.pressed
                   ? MwKit.stateColor(MwTheme.pal, MwTheme.pal.chrome, root.interactionStates)
                   : "transparent"
        }
        MwIcon {
            anchors.centerIn: parent
            icon: "laptop"
            size: 20
            color: MwTheme.pal.textSoft
        }
        Rectangle {
            objectName: "connectDot"
            width: 9
            height: 9
            radius: 4.5
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 9
            anchors.bottomMargin: 10
            color: root.model.connected ? MwTheme.pal.green : MwTheme.pal.red
            border.width: 1.5
            border.color: MwTheme.pal.chrome
        }
    }
}
