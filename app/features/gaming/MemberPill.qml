import QtQuick
import Marrowin.Ui
import Marrowin.Features.Gaming

// One member of a room: avatar, name and its state label.
Rectangle {
    id: root
    property string name
    property int avatar: 0
    property string label
    property string tone: "muted"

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
            color: GamingViews.toneColor(MwTheme.pal, root.tone)
        }
    }
}
