pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Dns

// "Pick a friend" (RouteType.DnsFriendPicker): one row per friend; a tap
// closes with that friend's user id, Cancel, a tap outside and Escape with
// nothing. The first row takes the keyboard on opening.
MwDialog {
    id: dialog
    property alias model: picker
    property PruvelStore store: PruvelScope.store

    objectName: "dnsFriendPicker"
    maxWidth: 460
    title: DnsTexts.dnsPickFriend

    DnsFriendPickerDialogModel {
        id: picker
        store: dialog.store
    }

    Column {
        spacing: 4
        Repeater {
            model: picker.friends
            delegate: MwRow {
                id: pick
                required property int index
                required property string key
                required property string name
                required property int avatar
                required property bool online
                objectName: "pickFriend_" + key
                width: parent ? parent.width : 0
                semanticsLabel: name
                interactive: true
                onTapped: dialog.RouteView.close(pick.key)
                // The row's own pressable takes the focus, so Enter and
                // Space pick the first friend at once.
                Component.onCompleted: if (pick.index === 0) MwKit.focusChild(pick, "rowPressable")
                RowLayout {
                    width: parent.width
                    spacing: 12
                    MwAvatar { name: pick.name; avatarNumber: pick.avatar; size: 32; online: pick.online }
                    MwText {
                        Layout.fillWidth: true
                        text: pick.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(14, 500)
                        color: MwTheme.pal.text
                    }
                }
            }
        }
    }

    actions: [
        MwButton {
            objectName: "cancelPick"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close()
        }
    ]
}
