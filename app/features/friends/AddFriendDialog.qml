import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Friends

// The add-friend dialog (RouteType.AddFriendDialog): one field, the
// server's refusal under it, Cancel and "Send request". A success closes
// the dialog; the model then shows the snack.
MwDialog {
    id: dialog
    property PruvelStore store: PruvelScope.store

    objectName: "addFriendDialog"
    maxWidth: 420
    title: FriendsTexts.addFriendTitle

    AddFriendDialogModel {
        id: dialogModel
        store: dialog.store
        onCloseRequested: result => dialog.RouteView.close(result)
    }

    ColumnLayout {
        spacing: 8
        MwTextField {
            id: query
            objectName: "friendQuery"
            Layout.fillWidth: true
            label: FriendsTexts.addFriendField
            // Qt 6.4's compiler has no bitwise or.
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase // qmllint disable compiler
            maximumLength: 254
            autofocus: true
            errorText: dialogModel.queryError
        }
        MwText {
            objectName: "submitError"
            Layout.fillWidth: true
            visible: dialogModel.errorText.length > 0
            text: dialogModel.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(13)
            color: MwTheme.pal.redText
        }
    }

    actions: [
        MwButton {
            objectName: "cancelAddFriend"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close()
        },
        MwButton {
            objectName: "sendRequest"
            kind: ButtonKind.Primary
            icon: "userPlus"
            label: FriendsTexts.addFriendSend
            loading: dialogModel.busy
            onTapped: dialogModel.submit(query.text)
        }
    ]
}
