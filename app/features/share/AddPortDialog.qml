import QtQuick
import Marrowin.Ui
import Marrowin.Navigation
import Marrowin.Features.Share

// "Add a port": one port or range, TCP or UDP, and a label. Closes with the
// rule (Save) or nothing (Cancel, the barrier, Escape).
MwDialog {
    id: dialog
    objectName: "AddPortDialog"
    title: ShareTexts.shareAddPort
    maxWidth: 400

    AddPortDialogModel {
        id: form
        objectName: "portForm"
    }

    function save() {
        var rule = form.submit()
        if (rule !== null && rule !== undefined) RouteView.close(rule)
    }

    Column {
        spacing: 12
        MwTextField {
            objectName: "portField"
            width: parent.width
            label: ShareTexts.sharePortOrRange
            hint: ShareTexts.sharePortHint
            technical: true
            autofocus: true
            maximumLength: 11
            inputMethodHints: Qt.ImhDigitsOnly
            errorText: form.portError
            onEdited: text => form.portText = text
        }
        MwText {
            text: ShareTexts.shareProtocol
            textFormat: Text.PlainText
            font: MwTheme.body(12, 600)
            color: MwTheme.pal.textMuted
        }
        MwSegmented {
            objectName: "protoChoice"
            width: parent.width
            expand: true
            segments: form.protoSegments
            selected: form.proto
            semanticsLabel: ShareTexts.shareProtocol
            onPicked: value => form.proto = value
        }
        MwTextField {
            objectName: "labelField"
            width: parent.width
            label: ShareTexts.shareLabelOptional
            maximumLength: 24
            onEdited: text => form.labelText = text
        }
    }

    actions: [
        MwButton {
            objectName: "portCancel"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: RouteView.close()
        },
        MwButton {
            objectName: "portSave"
            kind: ButtonKind.Primary
            label: ShareTexts.shareSave
            onTapped: dialog.save()
        }
    ]
}
