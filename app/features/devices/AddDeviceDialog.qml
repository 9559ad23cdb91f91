import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Devices

// "Add a device": how to bring a device on, and a one-time key with the
// command line for a device without a screen.
MwDialog {
    id: dialog
    property PruvelStore store: PruvelScope.store
    readonly property alias model: adder

    objectName: "addDeviceDialog"
    title: DevicesTexts.devAddADevice
    maxWidth: 460

    AddDeviceDialogModel {
        id: adder
        store: dialog.store
    }

    Column {
        spacing: 14
        MwText {
            width: parent.width
            text: DevicesTexts.devAddIntro
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(14)
            color: MwTheme.pal.textSoft
        }
        MwButton {
            objectName: "createKeyButton"
            visible: !adder.hasKey
            anchors.left: parent.left
            label: DevicesTexts.devCreateKey
            icon: "key"
            kind: ButtonKind.Outline
            loading: adder.busy
            onTapped: adder.create()
        }
        Rectangle {
            visible: adder.hasKey
            width: parent.width
            height: Math.max(commandText.implicitHeight + 20, 52)
            radius: 12
            color: MwTheme.pal.surfaceInset
            // The command reads left to right in every language.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            TextEdit {
                id: commandText
                objectName: "commandText"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: copyButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: adder.command
                textFormat: TextEdit.PlainText
                readOnly: true
                // Read as the line it is, not as a field to type in.
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
                selectByMouse: true
                // The key goes whole onto a line of its own before it is
                // broken anywhere.
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                horizontalAlignment: TextEdit.AlignLeft
                font: MwTheme.mono(13)
                color: MwTheme.pal.text
                selectionColor: MwTheme.pal.cyan
            }
            MwIconButton {
                id: copyButton
                objectName: "copyCommand"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                icon: "copy"
                label: DevicesTexts.devCopy
                onTapped: adder.copy()
            }
        }
        MwText {
            objectName: "keyExpiry"
            visible: adder.hasKey
            width: parent.width
            text: adder.expiryText
            textFormat: Text.PlainText
            font: MwTheme.body(12)
            color: MwTheme.pal.textMuted
        }
    }

    actions: [
        MwButton {
            objectName: "addDeviceDone"
            label: DevicesTexts.devDone
            kind: ButtonKind.Outline
            onTapped: dialog.RouteView.close()
        }
    ]
}
