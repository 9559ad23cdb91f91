import QtQuick
import Marrowin.Ui
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Settings

// "Edit name" (RouteType.EditNameDialog): a field starting from the
// current display name. Closes with the typed text (Save, Enter) or with
// nothing (Cancel, a tap outside, Escape); the settings page decides what
// a closing text sends.
MwDialog {
    id: dialog
    objectName: "editNameDialog"
    maxWidth: 400
    title: SettingsTexts.settingsEditName

    MwTextField {
        id: field
        objectName: "editNameField"
        label: SettingsTexts.settingsDisplayName
        maximumLength: 64
        autofocus: true
        text: dialog.RouteView.argument("name")
    }

    actions: [
        MwButton {
            objectName: "editNameCancel"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close()
        },
        MwButton {
            objectName: "editNameSave"
            kind: ButtonKind.Primary
            label: SettingsTexts.settingsSave
            onTapped: dialog.RouteView.close(field.text)
        }
    ]
}
