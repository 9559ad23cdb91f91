import QtQuick
import Marrowin.Ui

// The product logo, a square of `size`. An animated logo (not `small`)
// pulses a halo around its top node while animations run, and shows it
// still at 0.35 otherwise.
Item {
    id: logo
    property real size: 32
    property string variant: ""
    property bool animate: false
    property string semanticsLabel: ""
    readonly property string effectiveVariant: LogoArt.variant(size, variant)
    readonly property bool pulsing: LogoArt.pulses(animate, effectiveVariant)
    property real pulseLevel: LogoArt.pulseLow
    // A hidden or minimised window shows nothing: its pulse does not tick.
    readonly property bool onScreen: Window.visibility !== Window.Hidden
                                     && Window.visibility !== Window.Minimized

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: semanticsLabel
    Accessible.ignored: semanticsLabel === "" || !visible

    Image {
        anchors.fill: parent
        sourceSize.width: logo.width * 2
        sourceSize.height: logo.height * 2
        source: LogoArt.base(logo.effectiveVariant, MwTheme.pal.text)
        smooth: true
    }
    Image {
        objectName: "logoPulse"
        anchors.fill: parent
        visible: logo.pulsing
        sourceSize.width: logo.width * 2
        sourceSize.height: logo.height * 2
        source: logo.pulsing ? LogoArt.pulse(logo.effectiveVariant, MwTheme.pal.text) : ""
        opacity: pulseAnimation.running ? logo.pulseLevel : LogoArt.pulseStill
        smooth: true
    }
    Image {
        anchors.fill: parent
        visible: logo.effectiveVariant !== "hero"
        sourceSize.width: logo.width * 2
        sourceSize.height: logo.height * 2
        source: LogoArt.topNode(logo.effectiveVariant, MwTheme.pal.text)
        smooth: true
    }
    SequentialAnimation {
        id: pulseAnimation
        running: logo.pulsing && Motion.animationsAllowed
        paused: running && !logo.onScreen
        loops: Animation.Infinite
        NumberAnimation {
            target: logo; property: "pulseLevel"
            from: LogoArt.pulseLow; to: LogoArt.pulseHigh
            duration: LogoArt.pulseMs; easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: logo; property: "pulseLevel"
            from: LogoArt.pulseHigh; to: LogoArt.pulseLow
            duration: LogoArt.pulseMs; easing.type: Easing.InOutQuad
        }
    }
}
