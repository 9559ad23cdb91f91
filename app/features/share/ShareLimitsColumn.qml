import QtQuick
import Marrowin.Ui
import Marrowin.Features.Share

// Step 3 of the share page: how long, the exit cap, the summary and Send.
Column {
    id: column
    required property DesktopShareScreenModel model
    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: ShareTexts.shareLimits

    ShareStepHeader {
        width: parent.width
        number: 3
        title: ShareTexts.shareLimits
    }

    MwCard {
        width: parent.width
        Column {
            spacing: 10
            MwText {
                text: ShareTexts.shareDuration
                textFormat: Text.PlainText
                font: MwTheme.body(12, 600)
                color: MwTheme.pal.textMuted
            }
            MwSegmented {
                objectName: "shareDurationChoice"
                width: parent.width
                expand: true
                segments: column.model.durationSegments
                selected: column.model.duration
                semanticsLabel: ShareTexts.shareDuration
                onPicked: value => column.model.setDuration(value)
            }
            Item {
                width: parent.width
                height: 48
                opacity: column.model.exitEffective ? 1 : 0.5
                MwPressable {
                    id: capCheck
                    objectName: "shareCapCheck"
                    fillWidth: true
                    anchors.left: parent.left
                    anchors.right: capBox.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    interactive: column.model.exitEffective
                    checkable: true
                    checked: column.model.capOn
                    semanticsLabel: ShareTexts.shareExitNodeCap
                    excludeSemantics: true
                    minimumHeight: 44
                    onTapped: column.model.toggleCap()
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        MwCheckVisual {
                            anchors.verticalCenter: parent.verticalCenter
                            checked: column.model.capOn
                            states: capCheck.interactionStates
                        }
                        MwText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: ShareTexts.shareExitNodeCap
                            textFormat: Text.PlainText
                            font: MwTheme.body(13)
                            color: MwTheme.pal.text
                        }
                    }
                }
                Rectangle {
                    id: capBox
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: capRow.implicitWidth + 16
                    height: 36
                    radius: 10
                    color: MwTheme.pal.surfaceInset
                    // Focused, the box outlines itself as the kit's fields do.
                    border.width: capField.activeFocus ? 1.5 : 0
                    border.color: MwKit.focusColor(MwTheme.pal)
                    Row {
                        id: capRow
                        anchors.centerIn: parent
                        spacing: 6
                        TextInput {
                            id: capField
                            objectName: "shareCapField"
                            activeFocusOnTab: true
                            anchors.verticalCenter: parent.verticalCenter
                            width: 44
                            enabled: column.model.exitEffective && column.model.capOn
                            text: column.model.capText
                            font: MwTheme.mono(13)
                            color: MwTheme.pal.text
                            horizontalAlignment: TextInput.AlignRight
                            LayoutMirroring.enabled: false
                            maximumLength: 4
                            inputMethodHints: Qt.ImhDigitsOnly
                            // Qt 6.4's compiler has no regular expression literals.
                            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ } // qmllint disable compiler
                            Accessible.name: ShareTexts.shareCapFieldLabel
                            onTextEdited: column.model.editCap(text)
                        }
                        MwText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: ShareTexts.shareGbMo
                            textFormat: Text.PlainText
                            font: MwTheme.body(12)
                            color: MwTheme.pal.textMuted
                        }
                    }
                }
            }
        }
    }

    MwCard {
        width: parent.width
        Row {
            spacing: 10
            MwIcon { icon: "eyeOff"; size: 18; color: MwTheme.pal.cyanText }
            MwText {
                objectName: "shareInvisibleNote"
                width: parent.width - 28
                text: column.model.invisibleNote
                textFormat: Text.StyledText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
                wrapMode: Text.Wrap
            }
        }
    }

    Rectangle {
        width: parent.width
        height: summary.implicitHeight + 32
        radius: 16
        color: MwTheme.pal.surfaceInset
        Column {
            id: summary
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 8
            MwText {
                objectName: "shareSummaryTitle"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: column.model.summaryTitle
                textFormat: Text.PlainText
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
                wrapMode: Text.Wrap
            }
            ShareSummaryRow {
                visible: column.model.summaryPorts.length > 0
                width: parent.width
                label: column.model.deviceName
                value: column.model.summaryPorts
            }
            Repeater {
                model: column.model.summaryLan
                delegate: ShareSummaryRow {
                    required property string name
                    required property string address
                    width: parent.width
                    label: name
                    value: address
                }
            }
            ShareSummaryRow {
                visible: column.model.summaryExit.length > 0
                width: parent.width
                label: ShareTexts.shareExitNode
                value: column.model.summaryExit
            }
            Rectangle { width: parent.width; height: 1; color: MwTheme.pal.divider }
            ShareSummaryRow {
                width: parent.width
                label: ShareTexts.shareEnds
                value: column.model.endsText
            }
            MwButton {
                objectName: "shareSend"
                width: parent.width
                expand: true
                kind: ButtonKind.Primary
                label: column.model.sendLabel
                loading: column.model.busy
                interactive: column.model.canSend || column.model.busy
                onTapped: column.model.send()
            }
        }
    }
}
