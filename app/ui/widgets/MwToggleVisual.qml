import QtQuick
import Marrowin.Ui

// The switch drawing: a rounded track with a sliding knob.
Item {
    id: root
    property bool value: false
    property bool large: false
    property int states: 0
    readonly property toggleLook m: MwKit.toggleMetrics(large)

    implicitWidth: m.trackWidth
    implicitHeight: m.trackHeight

    MwFocusRing { target: track; states: root.states }
    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: MwKit.toggleTrack(MwTheme.pal, root.value, root.states)
        Behavior on color { enabled: Motion.animationsAllowed; ColorAnimation { duration: 160 } }
    }
    Rectangle {
        objectName: "knob"
        width: root.m.knob
        height: width
        radius: width / 2
        y: (root.height - height) / 2
        x: MwKit.toggleKnobX(root.value, root.large, MwTheme.rtl)
        color: MwKit.toggleKnob(MwTheme.pal, root.value)
        Behavior on x { enabled: Motion.animationsAllowed; NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
}
