import QtQuick
import Marrowin.Ui
import Marrowin.Navigation
import Marrowin.Features.Share

// The sheet's cap choice: a tap closes with the amount (0: no cap).
MwDialog {
    id: dialog
    objectName: "ShareCapDialog"
    title: ShareTexts.shareExitDataCap
    maxWidth: 360

    ShareCapDialogModel {
        id: caps
        capOn: RouteView.argument("capOn")
        capGb: RouteView.argument("capGb")
    }

    Column {
        spacing: 4
        Repeater {
            model: caps.choices
            delegate: MwPressable {
                id: row
                required property int value
                required property string label
                // The pressable's own selection, given by the role.
                required selected
                objectName: "capPick_" + row.value
                fillWidth: true
                width: parent.width
                minimumHeight: 48
                inMutuallyExclusiveGroup: true
                semanticsLabel: row.label
                excludeSemantics: true
                onTapped: RouteView.close(row.value)
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    MwRadioVisual {
                        anchors.verticalCenter: parent.verticalCenter
                        selected: row.selected
                        states: row.interactionStates
                    }
                    MwText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.label
                        textFormat: Text.PlainText
                        font: MwTheme.mono(14)
                        color: MwTheme.pal.text
                    }
                }
            }
        }
    }
}
