import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common

// "Edit name" (RouteType.EditNameDialog): a field starting from the
// current display name. Closes with the typed text (Save, Enter) or with
// nothing (Cancel, a tap outside, Escape); the settings page decides what
// a closing text sends.
MwDialog {
    id: dialog
    objectName: "editNameDialog"
    maxWidth: 400
    title: AppLanguage.l10n.settingsEditName

    MwTextField {
        id: field
        objectName: "editNameField"
        label: AppLanguage.l10n.settingsDisplayName
        maximumLength: 64
        autofocus: true
        text: dialog.RouteView.arguments.name
        onSubmitted: text => dialog.RouteView.close(text)
    }

    actions: [
        MwButton {
            objectName: "editNameCancel"
            kind: ButtonKind.Outline
            label: AppLanguage.l10n.cancel
            onTapped: dialog.RouteView.close()
        },
        MwButton {
            objectName: "editNameSave"
            kind: ButtonKind.Primary
            label: AppLanguage.l10n.settingsSave
            onTapped: dialog.RouteView.close(field.text)
        }
    ]
}
