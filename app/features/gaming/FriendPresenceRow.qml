import QtQuick
import Marrowin.Ui
import Marrowin.Features.Gaming

// A friend's presence: avatar, name over status, and "Join" for a room that
// can be joined. Faded while the friend is offline.
Item {
    id: root
    property var entry: ({})
    signal join(string roomId)

    implicitHeight: Math.max(52, column.implicitHeight + 12)
    opacity: root.entry.online ? 1 : 0.65

    MwAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        size: 36
        name: root.entry.name || ""
        avatarNumber: root.entry.avatar || 0
        online: !!root.entry.online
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
            text: root.entry.name || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(14, 600)
            color: MwTheme.pal.text
            elide: Text.ElideRight
        }
        MwText {
            width: parent.width
            text: root.entry.status || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(12)
            color: GamingViews.toneColor(MwTheme.pal, root.entry.tone || "muted")
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    MwButton {
        id: joinButton
        objectName: "presenceJoin_" + (root.entry.id || "")
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !!root.entry.canJoin
        kind: ButtonKind.Gaming
        label: GamingTexts.gamingJoin
        fontSize: 13
        fontWeight: 700
        buttonHeight: 36
        onTapped: root.join(root.entry.roomId)
    }
}
