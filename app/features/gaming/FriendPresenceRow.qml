import QtQuick
import Marrowin.Ui
import Marrowin.Features.Gaming

// A friend's presence, a row of the friends model: avatar, name over status,
// and "Join" for a room that can be joined. Faded while the friend is offline.
Item {
    id: root
    required property string key
    required property string name
    required property int avatar
    required property bool online
    required property string status
    required property int tone
    required property bool canJoin
    required property string roomId
    signal join(string roomId)

    implicitHeight: Math.max(52, column.implicitHeight + 12)
    opacity: root.online ? 1 : 0.65
    // An offline friend's row is faded as the friend controls draw it.
    readonly property var designedContrast: root.online ? null : ({ opacity: 0.65 })

    MwAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        size: 36
        name: root.name
        avatarNumber: root.avatar
        online: root.online
    }
    Column {
        id: column
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: joinButton.visible ? joinButton.left : parent.right
        anchors.rightMargin: joinButton.visible ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        MwText {
            width: parent.width
            text: root.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(14, 600)
            color: MwTheme.pal.text
            elide: Text.ElideRight
        }
        MwText {
            width: parent.width
            text: root.status
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(12)
            color: MwTheme.toneText(MwTheme.pal, root.tone)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    MwButton {
        id: joinButton
        objectName: "presenceJoin_" + root.key
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: root.canJoin
        kind: ButtonKind.Gaming
        label: GamingTexts.gamingJoin
        fontSize: 13
        fontWeight: 700
        buttonHeight: 36
        onTapped: root.join(root.roomId)
    }
}
