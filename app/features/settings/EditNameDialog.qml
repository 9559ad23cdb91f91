import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// The edit-name dialog over the settings page: a field starting from the
// current display name, Cancel and Save. Closing it any other way sends
// nothing.
Item {
    id: host
    property bool shown: false
    signal saved(string name)

    function open(name) {
        field.text = name
        shown = true
        field.input.forceActiveFocus()
    }
    function close() { shown = false }

    visible: shown
    z: 100

    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.barrier
        MouseArea {
            anchors.fill: parent
            onClicked: host.close()
        }
    }
    MwDialog {
        objectName: "editNameDialog"
        anchors.centerIn: parent
        maxWidth: 400
        title: AppLanguage.l10n.settingsEditName
        Keys.onEscapePressed: host.close()
        MwTextField {
            id: field
            objectName: "editNameField"
            label: AppLanguage.l10n.settingsDisplayName
            maximumLength: 64
            onSubmitted: (text) => { host.close(); host.saved(text) }
        }
        actions: [
            MwButton {
                objectName: "editNameCancel"
                kind: "outline"
                label: AppLanguage.l10n.cancel
                onTapped: host.close()
            },
            MwButton {
                objectName: "editNameSave"
                kind: "primary"
                label: AppLanguage.l10n.settingsSave
                onTapped: { host.close(); host.saved(field.text) }
            }
        ]
    }
}
