import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Devices

// The card of the device the devices page has selected: identity, the four
// tiles, roles, the exit-node switch, who it is shared with and its actions.
MwCard {
    id: card
    property PruvelStore store
    property string deviceId
    // Stretched to the mesh card's height on a wide page.
    property real minimumHeight: 0
    readonly property alias model: panel

    objectName: "selectedPanel"
    padding: 20
    semanticsLabel: panel.found ? DevicesTexts.devSelectedDevice : ""

    SelectedPanelModel {
        id: panel
        store: card.store
        deviceId: card.deviceId
    }

    Item {
        id: body
        visible: panel.found
        // The details as tall as the tallest device's: room for the pills
        // and the exit-node row with its longer help whenever some device
        // of the store shows them, so choosing another device moves
        // nothing below the card.
        readonly property real pillLine: Math.max(pillProbe.implicitHeight, monoPillProbe.implicitHeight)
        readonly property real pillsRoom: panel.roomPills.count > 0
            ? Math.max(roomPillsProbe.implicitHeight, body.pillLine) + details.spacing
              - (pills.visible ? pills.height + details.spacing : 0)
            : 0
        readonly property real exitRoom: panel.exitRowSomewhere
            ? Math.max(exitTitle.implicitHeight + exitText.spacing
                           + Math.max(helpOnProbe.implicitHeight, helpOffProbe.implicitHeight),
                       exitToggle.height) + details.spacing
              - (exitRow.visible ? exitRow.height + details.spacing : 0)
            : 0
        readonly property real reservedDetails: details.implicitHeight + Math.max(0, pillsRoom)
                                                + Math.max(0, exitRoom)
        implicitHeight: Math.max(reservedDetails + 16 + buttons.height, card.minimumHeight - 40)
        Column {
            id: details
            width: parent.width
            spacing: 16

            Item {
                id: identityRow
                // What the name and the chip share beside the tile and the
                // rename button.
                readonly property real shared: width - tile.width - 12 - renameButton.width
                readonly property real chipOwnWidth: panel.thisDevice ? selfChip.implicitWidth
                                                                      : connChip.implicitWidth
                // The sub-line ("Windows 11 · always on") counts as the name
                // does: cut beside the chip, it would lose what it says.
                readonly property bool chipBelow: panel.chipBelow(
                    shared, Math.max(nameText.implicitWidth, subLineText.implicitWidth), chipOwnWidth)
                width: parent.width
                height: chipBelow ? Math.max(tile.height, identity.implicitHeight + 6 + chip.height)
                                  : Math.max(tile.height, identity.implicitHeight, chip.height)
                DeviceIconTile {
                    id: tile
                    kind: panel.kind
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    id: identity
                    anchors.left: tile.right
                    anchors.leftMargin: 12
                    anchors.right: renameButton.left
                    y: identityRow.chipBelow ? 0 : (parent.height - height) / 2
                    spacing: 2
                    LtrText {
                        id: nameText
                        objectName: "panelName"
                        width: parent.width
                        text: panel.name
                        font: MwTheme.displayIn(MwTheme.rtl, 19, 700)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        id: subLineText
                        objectName: "panelSubLine"
                        width: parent.width
                        text: panel.subLine
                        textFormat: Text.PlainText
                        // At the start edge in either direction, even when
                        // it holds no Arabic ("Linux").
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                }
                MwIconButton {
                    id: renameButton
                    objectName: "panelRename"
                    // Its 44 px target already spaces its 36 px box from
                    // the name and the chip.
                    anchors.right: identityRow.chipBelow ? parent.right : chip.left
                    anchors.verticalCenter: identityRow.chipBelow ? identity.verticalCenter
                                                                  : parent.verticalCenter
                    icon: "edit"
                    label: DevicesTexts.devRenameDevice
                    boxSize: 36
                    iconSize: 17
                    radius: 12
                    color: MwTheme.pal.textSoft
                    onTapped: panel.rename()
                }
                Item {
                    id: chip
                    objectName: "panelChip"
                    // At the row's end, or on a line of its own under the
                    // name and the sub-line when both do not fit beside
                    // each other.
                    // (Placed by x and y, not by anchors that change: an
                    // item anchored on both sides for a moment keeps the
                    // stretched width.) The row mirrors its anchors, so
                    // identity.x is already on the reading side.
                    x: identityRow.chipBelow
                        ? (MwTheme.rtl ? identity.x + identity.width - width : identity.x)
                        : (MwTheme.rtl ? 0 : parent.width - width)
                    y: identityRow.chipBelow ? identity.y + identity.height + 6
                                             : (parent.height - height) / 2
                    width: identityRow.chipBelow
                        ? Math.min(identityRow.chipOwnWidth, identityRow.width - tile.width - 12)
                        : panel.chipWidth(identityRow.shared, nameText.implicitWidth,
                                          identityRow.chipOwnWidth)
                    height: panel.thisDevice ? selfChip.height : connChip.height
                    StatusChip {
                        id: selfChip
                        objectName: "panelThisDevice"
                        width: parent.width
                        visible: panel.thisDevice
                        text: DevicesTexts.devThisDevice
                        tone: Tone.Cyan
                        dot: true
                        size: ChipSize.Sm
                        mono: true
                    }
                    ConnectionChip {
                        id: connChip
                        width: parent.width
                        visible: !panel.thisDevice
                        device: panel
                        size: ChipSize.Sm
                    }
                }
            }

            TwoColumnGrid {
                width: parent.width
                gap: 10
                KvTile { key: DevicesTexts.devMeshIp; value: panel.meshIp }
                KvTile { key: DevicesTexts.devName; value: panel.fqdn }
                KvTile { key: DevicesTexts.devEndpoint; value: panel.endpoint }
                KvTile { objectName: "panelKeyExpires"; key: DevicesTexts.devKeyExpires; value: panel.keyExpires }
            }

            Flow {
                id: pills
                objectName: "panelPills"
                width: parent.width
                // A line of plain pills as tall as one of addresses.
                height: Math.max(implicitHeight, body.pillLine)
                spacing: 8
                visible: panel.pills.count > 0
                // A line of pills, and the most pills a device shows, for
                // the room they take.
                Flow {
                    id: roomPillsProbe
                    visible: false
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: panel.roomPills
                        OutlinePill {
                            required text
                            required mono
                        }
                    }
                }
                OutlinePill {
                    id: pillProbe
                    visible: false
                    text: DevicesTexts.devExitNode
                }
                OutlinePill {
                    id: monoPillProbe
                    visible: false
                    mono: true
                    text: "10.0.0.0/24"
                }
                Repeater {
                    model: panel.pills
                    OutlinePill {
                        id: pill
                        // The pill's own text and face, given by the roles.
                        required text
                        required mono
                        required property int tone
                        borderColor: MwTheme.toneFill(MwTheme.pal, pill.tone)
                        textColor: MwTheme.toneText(MwTheme.pal, pill.tone)
                    }
                }
            }

            Item {
                id: exitRow
                objectName: "panelExitRow"
                visible: panel.showExitRow
                width: parent.width
                height: visible ? Math.max(exitText.implicitHeight, exitToggle.height) : 0
                MwIcon {
                    id: globe
                    icon: "globe"
                    size: 18
                    color: panel.exitOn ? MwTheme.pal.cyanText : MwTheme.pal.textMuted
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.topMargin: 2
                }
                Column {
                    id: exitText
                    anchors.left: globe.right
                    anchors.leftMargin: 10
                    anchors.right: exitToggle.left
                    anchors.rightMargin: 12
                    spacing: 2
                    MwText {
                        id: exitTitle
                        text: DevicesTexts.devExitNode
                        textFormat: Text.PlainText
                        font: MwTheme.body(14, 600)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        id: exitHelpText
                        width: parent.width
                        text: panel.exitHelp
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: MwTheme.body(12)
                        color: MwTheme.pal.textMuted
                    }
                }
                // What either help text takes at this width, shown or not.
                Text {
                    id: helpOnProbe
                    visible: false
                    width: exitHelpText.width
                    text: DevicesTexts.devExitOnHelp
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: exitHelpText.font
                    Accessible.ignored: true
                }
                Text {
                    id: helpOffProbe
                    visible: false
                    width: exitHelpText.width
                    text: DevicesTexts.devExitOffHelp
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: exitHelpText.font
                    Accessible.ignored: true
                }
                MwToggle {
                    id: exitToggle
                    objectName: "panelExitToggle"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    value: panel.exitOn
                    Accessible.name: DevicesTexts.devExitNode
                    onToggledTo: on => panel.setExitNode(on)
                }
            }

            Row {
                id: sharingRow
                width: parent.width
                // As tall with the avatars as without them.
                height: Math.max(24, sharingLine.implicitHeight)
                spacing: 10
                AvatarStack {
                    id: avatars
                    objectName: "panelAvatars"
                    visible: panel.sharedUsers.count > 0
                    users: panel.sharedUsers
                    size: 24
                    maxCount: 4
                    anchors.verticalCenter: parent.verticalCenter
                }
                MwText {
                    id: sharingLine
                    objectName: "panelSharing"
                    // From the avatars' width, not from x: a mirrored Row
                    // places the text by its width, so x would chase it.
                    width: parent.width - (avatars.visible ? avatars.width + sharingRow.spacing : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.sharingText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: MwTheme.body(13)
                    color: MwTheme.pal.textMuted
                }
            }
        }

        Row {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            height: 44
            spacing: 10
            MwButton {
                objectName: "panelShare"
                width: parent.width - copyButton.width - pingButton.width - 20
                label: DevicesTexts.devShare
                icon: "share"
                kind: ButtonKind.Primary
                expand: true
                onTapped: panel.share()
            }
            MwButton {
                id: copyButton
                objectName: "panelCopy"
                label: DevicesTexts.devCopyIp
                kind: ButtonKind.Outline
                onTapped: panel.copyIp()
            }
            MwButton {
                id: pingButton
                objectName: "panelPing"
                label: DevicesTexts.devPing
                kind: ButtonKind.Outline
                interactive: panel.canPing
                onTapped: panel.ping()
            }
        }
    }
}
