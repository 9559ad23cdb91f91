import QtQuick
import Marrowin.Ui

// Type ramp and tone swatches.
Item {
    implicitWidth: 640
    implicitHeight: column.implicitHeight
Column {
    id: column
    width: parent.width
    spacing: 12
    // Full width and start-aligned, so Arabic headings stand at the right.
    MwText {
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: MwTheme.rtl ? "شبكة خاصة" : "Private mesh"
        font: MwTheme.displayIn(MwTheme.rtl, 28)
        color: MwTheme.pal.text
    }
    MwText {
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: MwTheme.rtl ? "أجهزتك وأجهزة أصدقائك على شبكة واحدة" : "Your devices and your friends' on one network"
        font: MwTheme.body(14)
        color: MwTheme.pal.textSoft
    }
    LtrText { width: parent.width; text: "100.64.0.12  fd7a:115c::1" }
    Row {
        width: parent.width
        spacing: 8
        Repeater {
            model: [{name: "direct", tone: Tone.Green}, {name: "relay", tone: Tone.Amber},
                    {name: "offline", tone: Tone.Red}, {name: "cyan", tone: Tone.Cyan},
                    {name: "violet", tone: Tone.Violet}, {name: "neutral", tone: Tone.Neutral}]
            Rectangle {
                width: 80; height: 32; radius: 8
                color: MwTheme.toneTint(MwTheme.pal, modelData.tone)
                MwText {
                    anchors.centerIn: parent
                    text: modelData.name
                    font: MwTheme.body(12, 600)
                    color: MwTheme.toneText(MwTheme.pal, modelData.tone)
                }
            }
        }
    }
}
}
