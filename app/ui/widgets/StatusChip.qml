import QtQuick
import Marrowin.Ui

// A status pill on its tone's tint, with an optional leading dot.
Rectangle {
    id: root
    property string text
    property int tone: Tone.Neutral
    property bool dot: false
    property int size: ChipSize.Md
    property bool mono: false
    readonly property chipLook m: MwKit.chipMetrics(size)

    implicitWidth: m.padH * 2 + (dot ? m.dot + m.gap : 0) + label.implicitWidth
    // The line box, not the text's own extent: Plex draws past a fixed line.
    implicitHeight: m.padV * 2 + MwTheme.lineHeight(m.fontSize, 1.3)
    radius: 999
    color: MwTheme.toneTint(MwTheme.pal, root.tone)
    // The kit's chip tints set the light palette's green ink just under
    // 4.5:1 on its green tint.
    readonly property var designedContrast: root.tone === Tone.Green && !MwTheme.pal.isDark
        ? ({ ratio: 4.4, color: MwTheme.toneText(MwTheme.pal, Tone.Green) }) : null

    Rectangle {
        id: dotView
        visible: root.dot
        x: root.LayoutMirroring.enabled ? root.width - root.m.padH - width : root.m.padH
        anchors.verticalCenter: parent.verticalCenter
        width: root.m.dot
        height: width
        radius: width / 2
        color: MwTheme.toneFill(MwTheme.pal, root.tone)
    }
    MwText {
        id: label
        readonly property real start: root.m.padH + (root.dot ? root.m.dot + root.m.gap : 0)
        x: root.LayoutMirroring.enabled ? root.width - start - width : start
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - start - root.m.padH)
        text: root.text
        textFormat: Text.PlainText
        font: root.mono ? MwTheme.mono(root.m.fontSize, 500) : MwTheme.body(root.m.fontSize, 500)
        color: MwTheme.toneText(MwTheme.pal, root.tone)
        lineHeightMode: Text.FixedHeight
        lineHeight: MwTheme.lineHeight(font.pixelSize, 1.3)
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
