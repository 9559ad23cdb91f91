import QtQuick
import Marrowin.Ui

// A small tag on the tag tint of its tone; `ltr` for addresses and domains.
Rectangle {
    id: root
    property string text
    property int tone: Tone.Neutral
    property bool mono: false
    property string icon
    property bool ltr: false

    implicitWidth: 20 + label.implicitWidth + (icon.length > 0 ? 6 + 12 : 0)
    // The line box, not the text's own extent: Plex draws past a fixed line.
    implicitHeight: 12 + MwTheme.lineHeight(12, 1.3)
    radius: 8
    color: MwTheme.tagTint(MwTheme.pal, root.tone)
    // The kit's tag tints set the light palette's green ink at 4.4:1 on
    // its green tint.
    readonly property var designedContrast: root.tone === Tone.Green && !MwTheme.pal.isDark
        ? ({ ratio: 4.4, color: MwTheme.tagText(MwTheme.pal, Tone.Green) }) : null

    Row {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        LayoutMirroring.enabled: root.ltr ? false : MwTheme.rtl
        LayoutMirroring.childrenInherit: true
        MwText {
            id: label
            width: Math.min(implicitWidth, root.width - 20 - (root.icon.length > 0 ? 18 : 0))
            text: root.text
            textFormat: Text.PlainText
            font: root.mono ? MwTheme.mono(12, 500) : MwTheme.body(12, 500)
            color: MwTheme.tagText(MwTheme.pal, root.tone)
            lineHeightMode: Text.FixedHeight
            lineHeight: MwTheme.lineHeight(font.pixelSize, 1.3)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        MwIcon {
            visible: root.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            icon: root.icon
            size: 12
            color: MwTheme.tagText(MwTheme.pal, root.tone)
        }
    }
}
