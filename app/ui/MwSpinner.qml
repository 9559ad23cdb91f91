import QtQuick
import Marrowin.Ui

// Indeterminate progress: a turning arc (still when animations are off), in
// the theme's progress colour on its track unless given others.
MwSpinnerArc {
    id: arc
    property real size: 16
    width: size
    height: size
    strokeWidth: 2
    color: MwTheme.progressColor
    trackColor: MwTheme.progressTrack
    Accessible.role: Accessible.ProgressBar
    Accessible.ignored: !visible
    // A turn in 900 ms, stepped with the other ambient animations rather
    // than drawn on every frame; it stands still while it cannot be seen.
    rotation: turn.time * 360 / turn.period
    SteppedClock {
        id: turn
        objectName: "spinnerTurn"
        period: 900
        running: Motion.animationsAllowed
    }
}
