pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Common
import Marrowin.Features.Friends

// "Which device?" (RouteType.ShareDevicePicker): one row per approved
// device; a tap closes with that device's id, Cancel, a tap outside and
// Escape with nothing. The first row takes the keyboard on opening.
MwDialog {
    id: dialog
    property alias model: picker
    property PruvelStore store: PruvelScope.store

    objectName: "shareDevicePicker"
    maxWidth: 460
    title: FriendsTexts.friendsWhichDevice

    ShareDevicePickerDialogModel {
        id: picker
        store: dialog.store
    }

    Column {
        spacing: 4
        Repeater {
            model: picker.devices
            delegate: MwRow {
                id: choice
                required property int index
                required property string key
                required property string name
                required property string kind
                required property string os
                objectName: "deviceChoice_" + key
                width: parent ? parent.width : 0
                semanticsLabel: name
                interactive: true
                onTapped: dialog.RouteView.close(choice.key)
                // The row's own pressable takes the focus, so Enter and
                // Space choose the first device at once.
                Component.onCompleted: if (choice.index === 0) MwKit.focusChild(choice, "rowPressable")
                RowLayout {
                    width: parent.width
                    spacing: 12
                    DeviceIconTile { kind: choice.kind; box: 36; iconSize: 18 }
                    DeviceName { Layout.fillWidth: true; name: choice.name }
                    MwText {
                        text: choice.os
                        textFormat: Text.PlainText
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                }
            }
        }
    }

    actions: [
        MwButton {
            objectName: "cancelDeviceChoice"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close()
        }
    ]
}
