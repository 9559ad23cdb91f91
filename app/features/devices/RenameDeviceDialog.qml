import QtQuick
import Marrowin.Ui
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Devices

// "Rename device": closes with the typed text (Save, Enter) or with nothing
// (Cancel, a tap outside, Escape).
MwDialog {
    id: dialog
    objectName: "renameDialog"
    title: DevicesTexts.devRenameDevice
    maxWidth: 420

    RenameDeviceDialogModel {
        id: rename
        name: dialog.RouteView.argument("name")
    }

    Column {
        spacing: 10
        MwTextField {
            id: field
            objectName: "renameField"
            width: parent.width
            label: DevicesTexts.devDeviceName
            technical: true
            autofocus: true
            maximumLength: rename.maximumLength
            text: rename.text
            onEdited: text => rename.text = text
        }
        MwText {
            objectName: "renameHint"
            width: parent.width
            height: Math.max(implicitHeight, 18)
            text: rename.hint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(12)
            color: MwTheme.pal.textMuted
        }
    }

    actions: [
        MwButton {
            objectName: "renameCancel"
            label: CommonTexts.cancel
            kind: ButtonKind.Outline
            onTapped: dialog.RouteView.close()
        },
        MwButton {
            objectName: "renameSave"
            label: DevicesTexts.devSave
            kind: ButtonKind.Primary
            onTapped: dialog.RouteView.close(rename.text)
        }
    ]
}
