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
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: Motion.animationsAllowed && arc.visible
        // A hidden or minimised window shows nothing: the arc does not turn.
        paused: running && (arc.Window.visibility === Window.Hidden
                            || arc.Window.visibility === Window.Minimized)
    }
}
