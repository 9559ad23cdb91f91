pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Exit

// The desktop exit page's aside: the available exits, the friends using the
// user's exits, the public address per app and the notes.
Column {
    id: aside
    required property DesktopExitScreenModel model
    spacing: 16

    MwCard {
        width: aside.width
        semanticsLabel: ExitTexts.exitAvailable
        Column {
            width: parent.width
            spacing: 8
            CardTitle { width: parent.width; text: ExitTexts.exitAvailable }
            EmptyNote {
                visible: aside.model.exits.count === 0
                width: parent.width
                text: ExitTexts.exitNoExits
            }
            Repeater {
                model: aside.model.exits
                Item {
                    id: availableRow
                    required property string key
                    required property string name
                    required property string detail
                    required property string latency
                    required property int latencyTone
                    required property int statusTone
                    objectName: "availableExit_" + key
                    width: aside.width - 36
                    height: Math.max(44, availableText.implicitHeight + 8)
                    Dot {
                        id: availableDot
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        diameter: 8
                        color: MwTheme.toneFill(MwTheme.pal, availableRow.statusTone)
                    }
                    Column {
                        id: availableText
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: availableDot.right
                        anchors.leftMargin: 12
                        anchors.right: availableLatency.left
                        anchors.rightMargin: 8
                        DeviceName {
                            width: parent.width
                            name: availableRow.name
                            size: 13
                        }
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            width: parent.width
                            textFormat: Text.PlainText
                            text: availableRow.detail
                            font: MwTheme.body(12)
                            color: MwTheme.pal.textMuted
                            elide: Text.ElideRight
                        }
                    }
                    MwText {
                        horizontalAlignment: Text.AlignLeft
                        id: availableLatency
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: availableRow.latency
                        font: MwTheme.mono(12)
                        color: MwTheme.toneText(MwTheme.pal, availableRow.latencyTone)
                    }
                }
            }
        }
    }

    MwCard {
        width: aside.width
        semanticsLabel: ExitTexts.exitUsingYours
        Column {
            width: parent.width
            spacing: 10
            CardTitle { width: parent.width; text: ExitTexts.exitUsingYours }
            EmptyNote {
                visible: aside.model.usages.count === 0
                width: parent.width
                text: ExitTexts.exitNobodyUsing
            }
            Repeater {
                model: aside.model.usages
                ExitUsageRow {
                    id: usageRow
                    width: aside.width - 36
                    compact: true
                    onStop: aside.model.stop(usageRow.key)
                }
            }
        }
    }

    MwCard {
        visible: aside.model.mode === ExitChoice.PerApp
        width: aside.width
        semanticsLabel: ExitTexts.exitPublicIpPerApp
        Column {
            width: parent.width
            spacing: 10
            Item {
                width: parent.width
                height: Math.max(ipTitle.implicitHeight, checkNow.height)
                CardTitle {
                    id: ipTitle
                    anchors.left: parent.left
                    anchors.right: checkNow.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: ExitTexts.exitPublicIpPerApp
                }
                MwButton {
                    id: checkNow
                    objectName: "checkNow"
                    anchors.right: parent.right
                    kind: ButtonKind.Outline
                    label: ExitTexts.exitCheckNow
                    fontSize: 12
                    buttonHeight: 32
                    loading: aside.model.checking
                    onTapped: aside.model.checkIps()
                }
            }
            Item {
                visible: !aside.model.showIpRows
                width: 1
                height: 24
            }
            Repeater {
                model: aside.model.ipRows
                Item {
                    id: ipRow
                    required property string label
                    required property string address
                    required property int addressTone
                    required property int index
                    objectName: "ipRow_" + index
                    width: aside.width - 36
                    height: Math.max(28, ipLabel.implicitHeight + 6)
                    MwText {
                        horizontalAlignment: Text.AlignLeft
                        id: ipLabel
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.right: ipAddress.left
                        anchors.rightMargin: 12
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        text: ipRow.label
                        font: MwTheme.body(13)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        horizontalAlignment: Text.AlignLeft
                        id: ipAddress
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: ipRow.address
                        font: MwTheme.mono(13)
                        color: MwTheme.toneText(MwTheme.pal, ipRow.addressTone)
                    }
                }
            }
        }
    }

    Rectangle {
        width: aside.width
        height: notes.implicitHeight + 32
        radius: 14
        color: MwTheme.pal.surfaceInset
        Column {
            id: notes
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            y: 16
            spacing: 12
            ExitNote {
                width: parent.width
                icon: "shield"
                color: MwTheme.pal.greenText
                text: ExitTexts.exitNoteDns
            }
            ExitNote {
                width: parent.width
                icon: "refresh"
                color: MwTheme.pal.cyanText
                text: ExitTexts.exitNoteNewConnections
            }
        }
    }
}
