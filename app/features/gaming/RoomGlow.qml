pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui

// A live room's box with its violet glow, pulsing while animations are
// allowed and steady (half strength) otherwise. Only the glow animates.
Item {
    id: root
    default property alias content: holder.data
    property real radius: 20
    property color fill: MwTheme.pal.gamingSurface
    property color borderColor: MwTheme.pal.gamingBorderStrong
    property real padding: 0
    // The glow's strength: 0 -> 1 -> 0, 1300 ms each way, eased in and out,
    // and steady at half strength without animations.
    readonly property real t: Motion.animationsAllowed ? clock.wave : 0.5

    implicitWidth: holder.implicitWidth + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    // Ten steps a second: the rings are faint (a third of 0.35 at most), so
    // a step changes their colour by under two hundredths, which reads as
    // smooth, and a step costs a redraw of every strip and what lies under.
    SteppedClock {
        id: clock
        running: Motion.animationsAllowed
        period: 2600
        interval: 100
        easing: Easing.InOutQuad
    }

    // The shadow: rings of the accent fading outwards (blur 22, spread 2),
    // at full strength here and faded as a whole by `t`. The rings do not
    // overlap, so fading them together is fading each. They are drawn in
    // strips around the box and in its rounded corners, so a frame of the
    // pulse repaints those and not the box and what it holds. Each strip is
    // a layer: its rings are drawn once, and a frame only blends the strip's
    // picture at the new opacity (drawing the rounded rings costs the
    // software renderer several times what blending their picture does).
    readonly property real glowReach: 2 + 5 * 4
    Item {
        id: glow
        anchors.fill: parent
        opacity: root.t
        Repeater {
            // x, y, width, height of each strip, relative to the box.
            model: {
                var reach = root.glowReach, w = root.width, h = root.height, r = root.radius
                return [
                    [-reach, -reach, w + 2 * reach, reach], [-reach, h, w + 2 * reach, reach],
                    [-reach, 0, reach, h], [w, 0, reach, h],
                    // Inside the box only its rounded corners let the glow through.
                    [0, 0, r, r], [w - r, 0, r, r], [0, h - r, r, r], [w - r, h - r, r, r]
                ]
            }
            Item {
                id: strip
                required property var modelData
                x: modelData[0]
                y: modelData[1]
                width: Math.max(0, modelData[2])
                height: Math.max(0, modelData[3])
                // The layer holds only the strip's own rectangle of the rings.
                layer.enabled: true
                Repeater {
                    model: 6
                    Rectangle {
                        required property int index
                        readonly property real grow: 2 + index * 4
                        x: -grow - strip.x
                        y: -grow - strip.y
                        width: root.width + 2 * grow
                        height: root.height + 2 * grow
                        radius: root.radius + grow
                        color: "transparent"
                        border.width: 4
                        border.color: Qt.alpha(MwTheme.pal.violet, 0.35 * (1 - index / 6) / 3)
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.fill
        border.width: 1
        border.color: root.borderColor
    }
    Item {
        id: holder
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        implicitWidth: childrenRect.width
    }
}
