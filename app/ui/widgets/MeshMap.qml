import QtQuick
import Marrowin.Ui

// This device and its peers as an animated network diagram, 640 : 300.
// Nodes are {id, name, subLabel, status}; `tapped(id)` reports a clicked peer.
Item {
    id: map
    property var selfNode: null
    property var peers: []
    property string selectedId: ""
    property string semanticsLabel: ""
    property bool dimmed: false
    readonly property alias hoveredId: canvas.hoveredId
    signal tapped(string id)

    implicitWidth: 640
    implicitHeight: width * 300 / 640
    height: width * 300 / 640
    opacity: dimmed ? 0.45 : 1
    Behavior on opacity { enabled: Motion.animationsAllowed; NumberAnimation { duration: 200 } }
    Accessible.role: Accessible.Graphic
    Accessible.name: semanticsLabel
    Accessible.ignored: !visible

    MeshMapCanvas {
        id: canvas
        objectName: "meshCanvas"
        anchors.fill: parent
        selfNode: map.selfNode
        peers: map.peers
        selectedId: map.selectedId
        animated: Motion.animationsAllowed
        onTapped: id => map.tapped(id)

        NumberAnimation on time {
            from: 0
            to: 16.8
            duration: 16800
            loops: Animation.Infinite
            running: Motion.animationsAllowed
        }
    }
}
