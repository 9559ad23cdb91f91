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
    // 1 -> 0.6 -> 1, 900 ms each way.
    readonly property real pulse: 1 - 0.4 * pulseClock.wave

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
        opacity: pulseClock.running ? bar.pulse : 1
    }
    SteppedClock {
        id: pulseClock
        running: bar.live && Motion.animationsAllowed
        period: 1800
        easing: Easing.Linear
    }
}
