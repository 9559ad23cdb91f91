pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Gaming

// The create-room dialog: what is played, the room's name, a picked
// program's name and ports, LAN emulation and the friends to invite.
MwDialog {
    id: dialog
    objectName: "createRoomDialog"
    property alias model: roomModel
    property PruvelStore store: PruvelScope.store

    title: GamingTexts.gamingCreateRoom
    maxWidth: 560

    CreateRoomDialogModel {
        id: roomModel
        store: dialog.store
        onCloseRequested: result => dialog.RouteView.close(result)
    }
    Component.onCompleted: roomModel.begin()

    // The program file dialog exists only while the model asks for a pick,
    // so neither it nor its module is loaded before then.
    Loader {
        objectName: "programDialogLoader"
        active: roomModel.picking
        Component.onCompleted: setSource(Qt.resolvedUrl("ProgramFileDialog.qml"), { roomModel: roomModel })
    }
    // The file dialog stands outside this one: once it closes, either way,
    // the keyboard is back where it left.
    readonly property bool picking: roomModel.picking
    onPickingChanged: if (!picking) pickDone.restart()
    Timer {
        id: pickDone
        interval: 0
        onTriggered: chooseProgram.forceActiveFocus(Qt.TabFocusReason)
    }

    Column {
        spacing: 14

        MwTextField {
            objectName: "roomNameField"
            width: parent.width
            label: GamingTexts.gamingRoomName
            hint: roomModel.roomNameHint
            maximumLength: 60
            autofocus: true
            onTextChanged: roomModel.roomName = text
        }

        SectionLabel { width: parent.width; text: GamingTexts.gamingOnThisDevice }
        Row {
            visible: roomModel.scanning
            spacing: 10
            MwSpinner { size: 16; color: MwTheme.pal.violet; anchors.verticalCenter: parent.verticalCenter }
            MwText {
                anchors.verticalCenter: parent.verticalCenter
                text: GamingTexts.gamingLookingForGames
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
            }
        }
        Flow {
            objectName: "installedChips"
            visible: !roomModel.scanning
            width: parent.width
            spacing: 8
            Repeater {
                model: roomModel.installed
                GamingChip {
                    required property int index
                    required label
                    required selected
                    onTapped: roomModel.chooseInstalled(index)
                }
            }
            GamingChip {
                id: chooseProgram
                objectName: "chooseProgramChip"
                label: GamingTexts.gamingChooseProgram
                violet: false
                onTapped: roomModel.chooseProgram()
            }
        }
        MwText {
            visible: roomModel.noGamesFound
            width: parent.width
            text: GamingTexts.gamingNoGamesFound
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(13)
            color: MwTheme.pal.textMuted
            wrapMode: Text.Wrap
        }

        SectionLabel {
            visible: roomModel.others.count > 0
            width: parent.width
            text: GamingTexts.gamingOtherGames
        }
        Flow {
            visible: roomModel.others.count > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: roomModel.others
                GamingChip {
                    required property string key
                    required label
                    required selected
                    onTapped: roomModel.chooseProfile(key)
                }
            }
        }

        MwTextField {
            objectName: "gameNameField"
            visible: roomModel.customChosen
            width: parent.width
            label: GamingTexts.gamingGameName
            maximumLength: 40
            text: roomModel.gameName
            onTextChanged: if (text !== roomModel.gameName) roomModel.gameName = text
        }
        MwTextField {
            objectName: "portsField"
            visible: roomModel.customChosen
            width: parent.width
            label: GamingTexts.gamingPorts
            hint: "7777/udp, 25565"
            technical: true
            maximumLength: 256
            errorText: roomModel.portError
            helperText: GamingTexts.gamingPortsHelp
            onTextChanged: roomModel.ports = text
        }

        Row {
            width: parent.width
            spacing: 8
            MwIcon {
                id: hostIcon
                icon: "laptop"
                size: 18
                color: roomModel.hostKnown ? MwTheme.pal.textMuted : MwTheme.pal.amberText
            }
            MwText {
                objectName: "hostLine"
                width: parent.width - hostIcon.width - 8
                text: roomModel.hostLine
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.body(13)
                color: roomModel.hostKnown ? MwTheme.pal.textSoft : MwTheme.pal.amberText
                wrapMode: Text.Wrap
            }
        }

        MwPressable {
            id: lanRow
            objectName: "lanRow"
            width: parent.width
            minimumHeight: 56
            fillWidth: true
            toggle: true
            toggled: roomModel.lanEmulation
            semanticsLabel: GamingTexts.gamingLanEmulation
            onTapped: roomModel.toggleLan()
            Item {
            implicitHeight: Math.max(56, lanText.implicitHeight + 16)
            Column {
                id: lanText
                anchors.left: parent.left
                anchors.right: lanToggle.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                MwText {
                    width: parent.width
                    text: GamingTexts.gamingLanEmulation
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(14, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    width: parent.width
                    text: GamingTexts.gamingLanEmulationHint
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                    wrapMode: Text.Wrap
                }
            }
            MwToggleVisual {
                id: lanToggle
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                value: roomModel.lanEmulation
                states: lanRow.interactionStates
            }
            }
        }

        SectionLabel {
            visible: roomModel.friends.count > 0
            width: parent.width
            text: GamingTexts.gamingInviteFriends
        }
        Flow {
            visible: roomModel.friends.count > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: roomModel.friends
                GamingChip {
                    required property string key
                    required label
                    required selected
                    onTapped: roomModel.toggleInvite(key)
                }
            }
        }
    }

    actions: [
        MwButton {
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close()
        },
        MwButton {
            objectName: "createRoomButton"
            kind: ButtonKind.Gaming
            fontWeight: 700
            label: GamingTexts.gamingCreateRoom
            interactive: roomModel.canCreate || roomModel.busy
            loading: roomModel.busy
            onTapped: roomModel.create()
        }
    ]
}
