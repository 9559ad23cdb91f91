import QtQuick
import Marrowin.Ui

// This device and its peers as an animated network diagram, 640 : 300.
// Nodes are {id, name, subLabel, status}; `tapped(id)` reports a clicked peer.
// The two painted layers stay still while the map animates: each frame only
// moves the direct lines' dashes and fades the self node's halo, so it costs
// what those small items cost and nothing of the pictures.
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
        selfNode: map.selfNode
        peers: map.peers
    }

    // The moving dashes of each direct line (dash 2, gap 10, 2 wide), in a
    // frame turned along the line from the self node's centre. The dashes
    // ride on one strip that moves by the shift; only a dash at either end
    // of the line is cut to it, so only those two follow the shift themselves.
    // A delegate reads the map and its canvas by id; qmllint of Qt 6.4 cannot
    // see that a delegate runs in this file's context.
    // qmllint disable unqualified
    Repeater {
        model: canvas.directLines
        Item {
            id: line
            required property var modelData
            readonly property real unit: canvas.unit
            readonly property real length: modelData.length
            x: modelData.x
            y: modelData.y
            rotation: modelData.angle
            transformOrigin: Item.TopLeft
            Item {
                id: strip
                x: (map.dashShift % 12) * line.unit
                Repeater {
                    model: line.unit > 0 ? Math.ceil(line.length / (12 * line.unit)) + 1 : 0
                    Rectangle {
                        required property int index
                        // Where the dash starts on the strip, and whether it
                        // can reach past either end of the line.
                        readonly property real from: (index - 1) * 12 * line.unit
                        readonly property bool atEnd: index === 0
                            || from + 12 * line.unit + 2 * line.unit > line.length
                        readonly property real start: atEnd ? Math.max(0, from + strip.x) - strip.x : from
                        readonly property real end: atEnd
                            ? Math.min(line.length, from + strip.x + 2 * line.unit) - strip.x
                            : from + 2 * line.unit
                        x: start
                        y: -line.unit
                        width: Math.max(0, end - start)
                        height: 2 * line.unit
                        visible: width > 0
                        antialiasing: true
                        color: MwTheme.pal.greenText
                    }
                }
            }
        }
    }
    // qmllint enable unqualified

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
