import QtQuick
import Marrowin.Ui

// A latency bar: 100 ms and slower fill it, 1 ms still shows a sliver; no
// time leaves the track empty. A live bar pulses while animations run.
Item {
    id: bar
    property var rttMs: undefined
    property color fillColor: MwTheme.pal.green
    property color trackColor: MwTheme.pal.gamingTrack
    property bool live: false
    readonly property real fraction: Surfaces.pingFraction(rttMs)
    property real pulse: 1
    // A hidden or minimised window shows nothing: its pulse does not tick.
    readonly property bool onScreen: Window.visibility !== Window.Hidden
                                     && Window.visibility !== Window.Minimized

    implicitWidth: 120
    implicitHeight: 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: bar.trackColor
    }
    Rectangle {
        objectName: "pingFill"
        anchors.left: parent.left
        width: parent.width * bar.fraction
        height: parent.height
        radius: height / 2
        visible: bar.fraction > 0
        color: bar.fillColor
        opacity: pulseAnimation.running ? bar.pulse : 1
    }
    SequentialAnimation {
        id: pulseAnimation
        running: bar.live && Motion.animationsAllowed
        paused: running && !bar.onScreen
        loops: Animation.Infinite
        NumberAnimation { target: bar; property: "pulse"; from: 1; to: 0.6; duration: 900 }
        NumberAnimation { target: bar; property: "pulse"; from: 0.6; to: 1; duration: 900 }
    }
}
