pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Exit

// "Add an app": the apps AppPickerDialogModel read, one row each; a tap closes
// the dialog with that app's id, Cancel (or the barrier) with nothing.
MwDialog {
    id: dialog
    property alias model: picker

    objectName: "AppPickerDialog"
    title: ExitTexts.exitAddAnApp
    maxWidth: 460

    AppPickerDialogModel {
        id: picker
        store: PruvelScope.store
    }

    Column {
        spacing: 4
        EmptyNote {
            visible: picker.empty
            width: parent.width
            text: ExitTexts.exitEveryAppRuled
        }
        Repeater {
            model: picker.apps
            MwRow {
                id: appRow
                required property string key
                required property string name
                required property string process
                required property string monogram
                required property string background
                required property string foreground
                objectName: "pickApp_" + key
                width: parent.width
                minimumHeight: 52
                semanticsLabel: name
                interactive: true
                onTapped: dialog.RouteView.close(appRow.key)
                Row {
                    spacing: 12
                    Monogram {
                        anchors.verticalCenter: parent.verticalCenter
                        text: appRow.monogram
                        background: MwKit.hexColor(appRow.background)
                        foreground: MwKit.hexColor(appRow.foreground)
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: appRow.width - 36 - 12 - 24
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            width: parent.width
                            textFormat: Text.PlainText
                            text: appRow.name
                            font: MwTheme.body(14, 600)
                            color: MwTheme.pal.text
                            elide: Text.ElideRight
                        }
                        LtrText {
                            width: parent.width
                            text: appRow.process
                            font: MwTheme.mono(11)
                            color: MwTheme.pal.textMuted
                        }
                    }
                }
            }
        }
    }

    actions: [
        MwButton {
            objectName: "pickerCancel"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close()
        }
    ]
}
