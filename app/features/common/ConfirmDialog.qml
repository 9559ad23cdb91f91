import QtQuick
import Marrowin.Ui
import Marrowin.Navigation // qmllint disable unused-imports

// The question before anything destructive (RouteType.ConfirmDialog):
// closes with true from its confirm button and with false from Cancel; a tap
// outside or Escape closes it with nothing, which confirm() reads as no.
MwDialog {
    id: dialog
    objectName: "confirmDialog"
    maxWidth: 460
    focus: true
    title: dialog.RouteView.argument("title")

    MwText {
        text: dialog.RouteView.argument("message")
        // Start-aligned whatever the text; mirrored in right-to-left pages.
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: MwTheme.body(14)
        lineHeightMode: Text.FixedHeight
        lineHeight: MwTheme.lineHeight(font.pixelSize, 1.5)
        color: MwTheme.pal.textSoft
    }

    actions: [
        MwButton {
            objectName: "confirmCancel"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close(false)
        },
        MwButton {
            objectName: "confirmAccept"
            kind: ButtonKind.Danger
            label: dialog.RouteView.argument("confirmLabel")
            onTapped: dialog.RouteView.close(true)
        }
    ]
}
