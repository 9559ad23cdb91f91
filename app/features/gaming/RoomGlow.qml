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
    property real t: 0.5

    implicitWidth: holder.implicitWidth + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    // A plain animation of `t`: a value source on it would clash with its
    // steady value.
    SequentialAnimation {
        running: Motion.animationsAllowed
        loops: Animation.Infinite
        NumberAnimation {
            target: root; property: "t"; from: 0; to: 1; duration: 1300; easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: root; property: "t"; from: 1; to: 0; duration: 1300; easing.type: Easing.InOutQuad
        }
        onRunningChanged: if (!running) root.t = 0.5
    }

    // The shadow: rings of the accent fading outwards (blur 22, spread 2).
    Repeater {
        model: 6
        Rectangle {
            required property int index
            readonly property real grow: 2 + index * 4
            x: -grow
            y: -grow
            width: root.width + 2 * grow
            height: root.height + 2 * grow
            radius: root.radius + grow
            color: "transparent"
            border.width: 4
            border.color: Qt.alpha(MwTheme.pal.violet, 0.35 * root.t * (1 - index / 6) / 3)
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
