pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation
import Marrowin.Features.Gaming

// Invites friends who are not in the room yet.
MwDialog {
    id: dialog
    objectName: "inviteDialog"
    property alias model: inviteModel
    property PruvelStore store: PruvelScope.store
    property string roomId: RouteView.argument("roomId")

    title: inviteModel.title
    maxWidth: 460

    InviteDialogModel {
        id: inviteModel
        store: dialog.store
        roomId: dialog.roomId
        onCloseRequested: result => dialog.RouteView.close(result)
    }

    Column {
        EmptyNote {
            visible: inviteModel.candidates.count === 0
            width: parent.width
            text: GamingTexts.gamingAllFriendsIn
        }
        Repeater {
            model: inviteModel.candidates
            MwPressable {
                id: row
                required property string key
                required property string name
                required property int avatar
                required property bool online
                required property bool ticked
                objectName: "inviteRow_" + row.key
                width: parent.width
                minimumHeight: 52
                fillWidth: true
                checkable: true
                checked: row.ticked
                semanticsLabel: row.name
                onTapped: inviteModel.toggle(row.key)
                Item {
                implicitHeight: 52
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0
                    MwCheckVisual {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 20
                        checked: row.ticked
                        states: row.interactionStates
                    }
                    Item { width: 12; height: 1 }
                    MwAvatar {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 32
                        name: row.name
                        avatarNumber: row.avatar
                        online: row.online
                    }
                    Item { width: 10; height: 1 }
                    MwText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.name
                        textFormat: Text.PlainText
                        font: MwTheme.body(14, 600)
                        color: MwTheme.pal.text
                    }
                }
                }
            }
        }
    }

    actions: [
        MwButton {
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close()
        },
        MwButton {
            objectName: "inviteButton"
            kind: ButtonKind.Gaming
            fontWeight: 700
            label: GamingTexts.gamingInvite
            interactive: inviteModel.canInvite || inviteModel.busy
            loading: inviteModel.busy
            onTapped: inviteModel.invite()
        }
    ]
}
