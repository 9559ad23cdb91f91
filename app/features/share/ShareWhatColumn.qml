pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Share

// Step 2 of the share page: the device itself, devices on its network and
// its use as an exit node, each a card with its check header.
Column {
    id: column
    required property DesktopShareScreenModel model
    // The controls under a header line up with its title: past the check
    // and its gap, on the reading-start side.
    readonly property real indent: 32
    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: column.model.whatTitle

    ShareStepHeader {
        width: parent.width
        number: 2
        title: column.model.whatTitle
        hint: ShareTexts.shareWhatHint
    }

    ShareOptionCard {
        objectName: "shareDeviceCard"
        width: parent.width
        selected: column.model.includeDevice
        ShareCheckHeader {
            objectName: "shareDeviceHeader"
            width: parent.width
            title: ShareTexts.shareDeviceItself
            subtitle: column.model.deviceSubtitle
            checkedValue: column.model.includeDevice
            onToggledTo: value => column.model.setIncludeDevice(value)
        }
        Flow {
            objectName: "sharePortsRow"
            visible: column.model.includeDevice
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: column.indent
            spacing: 8
            MwSegmented {
                objectName: "sharePortsChoice"
                segments: column.model.portSegments
                selected: column.model.allPorts
                semanticsLabel: ShareTexts.sharePorts
                onPicked: value => column.model.setAllPorts(value)
            }
            Repeater {
                model: column.model.allPorts ? null : column.model.portChips
                delegate: MwPressable {
                    id: chip
                    required property int index
                    required property string text
                    required property string removeLabel
                    objectName: "sharePortChip_" + chip.index
                    button: true
                    semanticsLabel: chip.removeLabel
                    tooltip: chip.removeLabel
                    excludeSemantics: true
                    minimumHeight: 44
                    onTapped: column.model.removePort(chip.index)
                    Row {
                        id: chipRow
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        LayoutMirroring.enabled: false
                        MwTag {
                            id: portTag
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.text
                            tone: Tone.Cyan
                            mono: true
                            ltr: true
                        }
                        // Round the tag and the remove mark the focus shows.
                        MwFocusRing { target: chipRow; states: chip.interactionStates }
                        MwIcon {
                            // Its room kept, so the chips beside do not move
                            // as it comes and goes.
                            opacity: chip.hovered || chip.focused ? 1 : 0
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "close"
                            size: 14
                        }
                    }
                }
            }
            MwPressable {
                id: addPort
                objectName: "shareAddPort"
                visible: !column.model.allPorts
                button: true
                semanticsLabel: ShareTexts.shareAddPort
                excludeSemantics: true
                minimumHeight: 44
                onTapped: column.model.addPort()
                DashedBorder {
                    anchors.verticalCenter: parent.verticalCenter
                    color: addPort.hovered ? MwTheme.pal.textMuted : MwTheme.pal.borderStrong
                    radius: 8
                    MwText {
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 4
                        bottomPadding: 4
                        text: ShareTexts.sharePlusPort
                        textFormat: Text.PlainText
                        font: MwTheme.mono(12)
                        color: MwTheme.pal.textMuted
                    }
                }
            }
        }
    }

    ShareOptionCard {
        objectName: "shareLanCard"
        width: parent.width
        selected: column.model.lanEffective
        ShareCheckHeader {
            objectName: "shareLanHeader"
            width: parent.width
            interactive: column.model.subnetRole
            title: ShareTexts.shareLanTitle
            subtitle: column.model.lanSubtitle
            subtitleMono: column.model.subnetRole
            checkedValue: column.model.lanEffective
            onToggledTo: value => column.model.setIncludeLan(value)
        }
        MwButton {
            objectName: "shareSubnetTurnOn"
            visible: column.model.offerSubnetTurnOn
            anchors.left: parent.left
            anchors.leftMargin: column.indent
            kind: ButtonKind.Outline
            label: ShareTexts.shareTurnOn
            onTapped: column.model.turnOnSubnet()
        }
        Column {
            objectName: "shareLanList"
            visible: column.model.lanEffective
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: column.indent
            spacing: 4
            Repeater {
                model: column.model.lanRows
                delegate: MwPressable {
                    id: lan
                    required property string key
                    required property string name
                    required property string ip
                    required property string label
                    required property bool ticked
                    required property bool smartHome
                    required property string virtualIp
                    objectName: "shareLan_" + lan.key
                    fillWidth: true
                    width: parent.width
                    minimumHeight: 44
                    checkable: true
                    checked: lan.ticked
                    semanticsLabel: lan.label
                    excludeSemantics: true
                    onTapped: column.model.setLanSelected(lan.key, !lan.ticked)
                    // Sized by its natural height: the pressable gives the width.
                    Rectangle {
                        implicitHeight: 44
                        radius: 10
                        color: lan.ticked ? MwTheme.pal.surfaceInset
                               : lan.hovered ? MwTheme.alpha(MwTheme.pal.surfaceInset, 0.5) : "transparent"
                        MwFocusRing { target: parent; states: lan.interactionStates }
                        Row {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            MwCheckVisual {
                                anchors.verticalCenter: parent.verticalCenter
                                checked: lan.ticked
                                states: lan.interactionStates
                            }
                            LtrText {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 140)
                                text: lan.name
                                font: MwTheme.body(13, lan.ticked ? 700 : 400)
                                color: MwTheme.pal.text
                            }
                            LtrText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: lan.ip
                                font: MwTheme.mono(12)
                                color: MwTheme.pal.textMuted
                            }
                            StatusChip {
                                visible: lan.smartHome
                                anchors.verticalCenter: parent.verticalCenter
                                text: ShareTexts.shareSmartHome
                                tone: Tone.Amber
                                size: ChipSize.Xs
                            }
                        }
                        MwText {
                            visible: lan.ticked && lan.virtualIp.length > 0
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: MwTheme.rtl ? lan.virtualIp + " ←" : "→ " + lan.virtualIp
                            textFormat: Text.PlainText
                            font: MwTheme.mono(12)
                            color: MwTheme.pal.cyanText
                        }
                    }
                }
            }
            MwLink {
                objectName: "shareShowMoreLan"
                visible: column.model.showMoreText.length > 0
                anchors.left: parent.left
                text: column.model.showMoreText
                color: MwTheme.pal.cyanText
                onTapped: column.model.showAllLan()
            }
            MwText {
                width: parent.width
                text: column.model.lanExplanation
                textFormat: Text.StyledText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.body(12)
                color: MwTheme.pal.textMuted
                wrapMode: Text.Wrap
            }
        }
    }

    ShareOptionCard {
        objectName: "shareExitCard"
        width: parent.width
        selected: column.model.exitEffective
        ShareCheckHeader {
            objectName: "shareExitHeader"
            width: parent.width
            interactive: column.model.exitAllowed
            title: ShareTexts.shareUseExit
            subtitle: column.model.exitSubtitle
            checkedValue: column.model.exitEffective
            onToggledTo: value => column.model.setIncludeExit(value)
        }
        MwButton {
            objectName: "shareExitTurnOn"
            visible: column.model.offerExitTurnOn
            anchors.left: parent.left
            anchors.leftMargin: column.indent
            kind: ButtonKind.Outline
            label: ShareTexts.shareTurnOn
            onTapped: column.model.turnOnExit()
        }
        Row {
            objectName: "shareInternetOnly"
            visible: column.model.internetOnlyLine.length > 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: column.indent
            spacing: 8
            MwIcon { icon: "shield"; size: 16; color: MwTheme.pal.greenText }
            MwText {
                width: parent.width - 24
                text: column.model.internetOnlyLine
                textFormat: Text.PlainText
                font: MwTheme.body(12)
                color: MwTheme.pal.greenText
                wrapMode: Text.Wrap
            }
        }
    }
}
