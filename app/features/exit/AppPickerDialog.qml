pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Exit

// "Add an app": the apps the opener read, one row each; a tap closes the
// dialog with that app's id, Cancel (or the barrier) with nothing.
MwDialog {
    id: dialog
    readonly property var apps: RouteView.arguments.apps

    objectName: "AppPickerDialog"
    title: ExitTexts.exitAddAnApp
    maxWidth: 460

    Column {
        spacing: 4
        EmptyNote {
            visible: dialog.apps.length === 0
            width: parent.width
            text: ExitTexts.exitEveryAppRuled
        }
        Repeater {
            model: dialog.apps
            MwRow {
                id: appRow
                required property var modelData
                objectName: "pickApp_" + modelData.id
                width: parent.width
                minimumHeight: 52
                semanticsLabel: modelData.name
                interactive: true
                onTapped: dialog.RouteView.close(appRow.modelData.id)
                Row {
                    spacing: 12
                    Monogram {
                        anchors.verticalCenter: parent.verticalCenter
                        text: appRow.modelData.monogram
                        background: MwKit.hexColor(appRow.modelData.background)
                        foreground: MwKit.hexColor(appRow.modelData.foreground)
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: appRow.width - 36 - 12 - 24
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            width: parent.width
                            textFormat: Text.PlainText
                            text: appRow.modelData.name
                            font: MwTheme.body(14, 600)
                            color: MwTheme.pal.text
                            elide: Text.ElideRight
                        }
                        LtrText {
                            width: parent.width
                            text: appRow.modelData.process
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
