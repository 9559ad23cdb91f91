import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Exit

// The desktop exit page: the mode switch, the card of the mode, and the
// aside with the available exits, the friends using the user's exits, the
// public address per app and the notes.
Item {
    id: page
    property alias model: pageModel
    property PruvelStore store: PruvelScope.store
    objectName: "DesktopExitScreen"

    DesktopExitScreenModel {
        id: pageModel
        store: page.store
    }

    DesktopPage {
        anchors.fill: parent
        gap: 20

        PageHeader {
            title: ExitTexts.exitNodesTitle
            subtitle: MwText {
                width: parent ? parent.width : 0
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: ExitTexts.exitSubtitle
                font: MwTheme.body(14)
                color: MwTheme.pal.textMuted
            }
            actions: [
                MwSegmented {
                    objectName: "exitModeSwitch"
                    segments: pageModel.modes
                    selected: pageModel.mode
                    segmentedStyle: SegmentStyle.Accent
                    fontSize: 14
                    semanticsLabel: ExitTexts.exitModeLabel
                    onPicked: value => pageModel.pickMode(value)
                }
            ]
        }

        FlexWrap {
            gap: 20
            topAligned: true

            FlexItem {
                flex: 2.2
                minWidth: 560
                Loader {
                    sourceComponent: pageModel.mode === ExitChoice.PerApp ? rulesCard
                                     : pageModel.mode === ExitChoice.WholeDevice ? wholeDeviceCard : offCard
                }
            }
            FlexItem {
                flex: 1
                minWidth: 300
                Column {
                    id: aside
                    spacing: 16

                    MwCard {
                        width: aside.width
                        semanticsLabel: ExitTexts.exitAvailable
                        Column {
                            width: parent.width
                            spacing: 8
                            CardTitle { width: parent.width; text: ExitTexts.exitAvailable }
                            EmptyNote {
                                visible: pageModel.exits.count === 0
                                width: parent.width
                                text: ExitTexts.exitNoExits
                            }
                            // The rows read ids of this file, which cannot bind its components:
                            // Qt 6.4 will not create a bound component in a Loader's context.
                            // qmllint disable unqualified compiler
                            Repeater {
                                model: pageModel.exits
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
                            // qmllint enable unqualified compiler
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
                                visible: pageModel.usages.count === 0
                                width: parent.width
                                text: ExitTexts.exitNobodyUsing
                            }
                            // The rows read ids of this file, which cannot bind its components:
                            // Qt 6.4 will not create a bound component in a Loader's context.
                            // qmllint disable unqualified compiler
                            Repeater {
                                model: pageModel.usages
                                ExitUsageRow {
                                    id: usageRow
                                    width: aside.width - 36
                                    compact: true
                                    onStop: pageModel.stop(usageRow.key)
                                }
                            }
                            // qmllint enable unqualified compiler
                        }
                    }

                    MwCard {
                        visible: pageModel.mode === ExitChoice.PerApp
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
                                    loading: pageModel.checking
                                    onTapped: pageModel.checkIps()
                                }
                            }
                            Item {
                                visible: !pageModel.showIpRows
                                width: 1
                                height: 24
                            }
                            // The rows read ids of this file, which cannot bind its components:
                            // Qt 6.4 will not create a bound component in a Loader's context.
                            // qmllint disable unqualified compiler
                            Repeater {
                                model: pageModel.ipRows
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
                            // qmllint enable unqualified compiler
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
            }
        }
    }

    Component {
        id: offCard
        MwCard {
            objectName: "exitOffCard"
            Column {
                width: parent.width
                spacing: 6
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    text: ExitTexts.exitOffTitle
                    font: MwTheme.body(16, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: ExitTexts.exitOffBody
                    font: MwTheme.body(14)
                    color: MwTheme.pal.textMuted
                }
            }
        }
    }

    // Created by another object in a context of its own, where the linter
    // of Qt 6.4 cannot see the ids of this file.
    // qmllint disable unqualified compiler
    Component {
        id: wholeDeviceCard
        MwCard {
            id: whole
            objectName: "wholeDeviceCard"
            semanticsLabel: ExitTexts.exitThrough
            Column {
                width: parent.width
                spacing: 8
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    text: ExitTexts.exitThrough
                    font: MwTheme.body(16, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: ExitTexts.exitThroughBody
                    font: MwTheme.body(14)
                    color: MwTheme.pal.textMuted
                }
                Item { width: 1; height: 4 }
                EmptyNote {
                    visible: pageModel.exits.count === 0
                    width: parent.width
                    text: ExitTexts.exitNoExits
                }
                Repeater {
                    model: pageModel.exits
                    MwRow {
                        id: exitRow
                        required property string key
                        required property string name
                        required property string detail
                        required property string latency
                        required property int latencyTone
                        required property bool online
                        required property bool selected
                        objectName: "wholeExit_" + key
                        width: whole.width - 36
                        minimumHeight: 56
                        inMutuallyExclusiveGroup: true
                        rowRole: RowRole.Selectable
                        value: selected
                        semanticsLabel: name
                        color: selected ? Qt.alpha(MwTheme.pal.cyan, 0.08)
                                        : MwTheme.pal.surfaceInset
                        borderColor: selected ? MwTheme.pal.cyan : "transparent"
                        interactive: online
                        onTapped: pageModel.chooseExit(exitRow.key)
                        Item {
                            width: exitRow.width - 24
                            height: Math.max(exitText.implicitHeight, 24)
                            MwRadioVisual {
                                id: radio
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                selected: exitRow.selected
                            }
                            Column {
                                id: exitText
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: radio.right
                                anchors.leftMargin: 12
                                anchors.right: latency.left
                                anchors.rightMargin: 12
                                DeviceName {
                                    width: parent.width
                                    name: exitRow.name
                                    size: 14
                                }
                                MwText {
                                    horizontalAlignment: Text.AlignLeft
                                    width: parent.width
                                    textFormat: Text.PlainText
                                    text: exitRow.detail
                                    font: MwTheme.body(12)
                                    color: MwTheme.pal.textMuted
                                    elide: Text.ElideRight
                                }
                            }
                            MwText {
                                horizontalAlignment: Text.AlignLeft
                                id: latency
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: exitRow.latency
                                font: MwTheme.mono(12)
                                color: MwTheme.toneText(MwTheme.pal, exitRow.latencyTone)
                            }
                        }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified compiler

    // The Loader creates this in a context of its own, where the linter
    // of Qt 6.4 cannot see the ids of this file.
    // qmllint disable unqualified compiler
    Component {
        id: rulesCard
        AppRulesCard { model: pageModel }
    }
    // qmllint enable unqualified compiler
}
