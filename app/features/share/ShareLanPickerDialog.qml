pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation
import Marrowin.Features.Share

// The sheet's LAN picker: closes with the chosen addresses (Done) or
// nothing (Cancel, the barrier).
MwDialog {
    id: dialog
    objectName: "ShareLanPickerDialog"
    title: ShareTexts.shareLanTitle
    maxWidth: 460

    ShareLanPickerDialogModel {
        id: picker
        store: PruvelScope.store
        deviceId: RouteView.argument("deviceId")
        initial: RouteView.argument("selected")
    }

    Column {
        spacing: 4
        Repeater {
            model: picker.rows
            delegate: MwPressable {
                id: row
                required property string key
                required property string name
                required property bool ticked
                objectName: "lanPick_" + row.key
                fillWidth: true
                width: parent.width
                minimumHeight: 48
                checkable: true
                checked: row.ticked
                semanticsLabel: row.name
                excludeSemantics: true
                onTapped: picker.toggle(row.key)
                Row {
                    width: row.width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    MwCheckVisual {
                        anchors.verticalCenter: parent.verticalCenter
                        checked: row.ticked
                        states: row.interactionStates
                    }
                    LtrText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 32 - ipText.implicitWidth - 12
                        text: row.name
                        font: MwTheme.body(14, 600)
                        color: MwTheme.pal.text
                    }
                    LtrText {
                        id: ipText
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.key
                        font: MwTheme.mono(12)
                        color: MwTheme.pal.textMuted
                    }
                }
            }
        }
    }

    actions: [
        MwButton {
            objectName: "lanPickCancel"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: RouteView.close()
        },
        MwButton {
            objectName: "lanPickDone"
            kind: ButtonKind.Primary
            label: ShareTexts.shareDone
            onTapped: RouteView.close(picker.selectedIps)
        }
    ]
}
