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
    readonly property real pulseLevel: LogoArt.pulseLow
                                       + (LogoArt.pulseHigh - LogoArt.pulseLow) * pulseClock.wave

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
        opacity: pulseClock.running ? logo.pulseLevel : LogoArt.pulseStill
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
    SteppedClock {
        id: pulseClock
        running: logo.pulsing && Motion.animationsAllowed
        period: 2 * LogoArt.pulseMs
        easing: Easing.InOutQuad
    }
}
