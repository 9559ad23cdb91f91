import QtQuick
import Marrowin.Ui

// This device and its peers as an animated network diagram, 640 : 300.
// Nodes are {id, name, subLabel, status}; `tapped(id)` reports a clicked peer.
// The two painted layers stay still while the map animates: each frame only
// draws the direct lines' dashes (one node, however many lines) and fades
// the self node's halo, so it costs what those cost and nothing of the
// pictures.
Item {
    id: map
    property var selfNode: null
    property var peers: []
    property string selectedId: ""
    property string semanticsLabel: ""
    property bool dimmed: false
    readonly property alias hoveredId: canvas.hoveredId
    signal tapped(string id)

    // The animation time in seconds: one loop of 16.8 s, twelve dash cycles
    // and seven halo breaths, so its restart shows no jump.
    readonly property real time: clock.time / 1000
    readonly property bool animated: Motion.animationsAllowed
    readonly property real dashShift: animated ? canvas.dashShiftAt(time) : 0

    implicitWidth: 640
    implicitHeight: width * 300 / 640
    height: width * 300 / 640
    opacity: dimmed ? 0.45 : 1
    // A dimmed map (this PC switched off) is faded on purpose.
    readonly property var designedContrast: dimmed ? ({ opacity: 0.45 }) : null
    Behavior on opacity { enabled: Motion.animationsAllowed; NumberAnimation { duration: 200 } }
    Accessible.role: Accessible.Graphic
    Accessible.name: semanticsLabel
    Accessible.ignored: !visible

    // The dashes move under half a pixel and the halo's strength a few
    // hundredths a step: stepped, they read as smooth.
    SteppedClock {
        id: clock
        running: map.animated
        period: 16800
    }

    MeshMapCanvas {
        id: links
        anchors.fill: parent
        part: MeshMapCanvas.Links
        source: canvas
    }

    // The direct lines' moving dashes, all of them one node drawn again at
    // each step of the clock.
    MeshMapCanvas {
        objectName: "meshDashes"
        anchors.fill: parent
        part: MeshMapCanvas.Dashes
        source: canvas
        dashShift: map.dashShift
    }

    Rectangle {
        objectName: "meshHalo"
        visible: canvas.hasSelf
        readonly property real r: 30 * canvas.unit
        x: canvas.selfCentre.x - r
        y: canvas.selfCentre.y - r
        width: 2 * r
        height: 2 * r
        radius: r
        color: "#22D3EE"
        antialiasing: true
        opacity: map.animated ? canvas.haloAlphaAt(map.time) : canvas.stillHaloAlpha()
    }

    MeshMapCanvas {
        id: canvas
        objectName: "meshCanvas"
        // Labels stand on one line at their nodes, clamped only to the
        // canvas: a name long enough to reach a neighbour's label runs over it.
        readonly property bool designedOverlap: true
        anchors.fill: parent
        part: MeshMapCanvas.Nodes
        selfNode: map.selfNode
        peers: map.peers
        selectedId: map.selectedId
        animated: map.animated
        onTapped: id => map.tapped(id)
    }
}
