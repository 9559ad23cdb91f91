import QtQuick
import Marrowin.Ui

// One member of a room, a row of the members model: avatar, name and its
// state label.
Rectangle {
    id: root
    required property string name
    required property int avatar
    required property string label
    required property int tone

    implicitWidth: row.implicitWidth + 8 + 14
    implicitHeight: 36
    radius: height / 2
    color: MwTheme.pal.gamingPill
    Row {
        id: row
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        MwAvatar {
            anchors.verticalCenter: parent.verticalCenter
            size: 28
            name: root.name
            avatarNumber: root.avatar
        }
        MwText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.name
            textFormat: Text.PlainText
            font: MwTheme.body(13, 600)
            color: MwTheme.pal.text
        }
        MwText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font: MwTheme.mono(10)
            color: MwTheme.toneText(MwTheme.pal, root.tone)
            // The room controls fix "READY" in the green ink on the member
            // pill: 4.4:1 in the light palette.
            readonly property var designedContrast: root.tone === Tone.Green && !MwTheme.pal.isDark
                ? ({ ratio: 4.4 }) : null
        }
    }
}
