pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation
import Marrowin.Features.Common
import Marrowin.Features.Gaming

// The phone page of one room: its game and server, the players with their
// path and ping to me, the better-host hint, and join, or leave and launch.
Rectangle {
    id: page
    objectName: "mobileRoomScreen"
    property alias model: roomModel
    property PruvelStore store: PruvelScope.store
    property string roomId: RouteView.argument("roomId")

    color: MwTheme.pal.gamingBg

    MobileRoomScreenModel {
        id: roomModel
        store: page.store
        roomId: page.roomId
        onCloseRequested: result => page.RouteView.close(result)
    }

    // Header: back, title and the live chip.
    MobilePageHeader {
        id: header
        title: GamingTexts.gamingTitle
        // The chip ends at the body's 16 px margin (the header's own is 8);
        // a button there brings its own padding.
        Item {
            visible: roomModel.found
            width: liveChip.width + 8
            height: liveChip.height
            LiveChip {
                id: liveChip
                objectName: "liveChip"
                anchors.left: parent.left
                text: roomModel.liveText
                padH: 10
                padV: 4
            }
        }
    }

    // Without the room: a spinner while the store refreshes, else the note.
    Item {
        visible: !roomModel.found
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        height: 160
        LoadingBlock { anchors.centerIn: parent; visible: roomModel.refreshing }
        EmptyNote {
            objectName: "noRoomNote"
            visible: !roomModel.refreshing
            width: parent.width
            text: GamingTexts.gamingNoLiveRoom
        }
    }

    Flickable {
        id: scroller
        visible: roomModel.found
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -64) roomModel.refresh()

        MwSpinner {
            objectName: "refreshIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 12
            color: MwTheme.pal.violet
            visible: roomModel.refreshing || scroller.contentY < -8
        }

        Column {
            id: body
            objectName: "roomBody"
            x: 16
            y: 8
            width: scroller.width - 32
            spacing: 14

            Row {
                width: parent.width
                spacing: 14
                RoomArt { id: art; abbr: roomModel.abbr; size: 76; stripeWidth: 8 }
                Column {
                    width: parent.width - art.width - 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    MwText {
                        objectName: "roomName"
                        width: parent.width
                        text: roomModel.name
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.displayIn(MwTheme.rtl, 20)
                        color: MwTheme.pal.text
                        wrapMode: Text.Wrap
                    }
                    MwText {
                        width: parent.width
                        text: roomModel.gameLine
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13)
                        color: MwTheme.pal.violetMuted
                        elide: Text.ElideRight
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 48
                radius: 12
                color: MwTheme.pal.gamingSurfaceAlt
                MwText {
                    id: serverLabel
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: GamingTexts.gamingServer
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(13)
                    color: MwTheme.pal.textMuted
                }
                MwText {
                    objectName: "serverAddress"
                    anchors.left: serverLabel.right
                    anchors.leftMargin: 12
                    anchors.right: copyButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: roomModel.serverAddress
                    textFormat: Text.PlainText
                    font: MwTheme.mono(13, 500)
                    color: MwTheme.pal.violetTextStrong
                    // Latin only: its own direction would put it at the left of
                    // a mirrored row; it starts where the row starts.
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                MwIconButton {
                    id: copyButton
                    objectName: "copyServer"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "copy"
                    label: GamingTexts.gamingCopyServer
                    tooltip: GamingTexts.gamingCopyServer
                    interactive: roomModel.hasAddress
                    opacity: interactive ? 1 : 0.5
                    onTapped: roomModel.copyAddress()
                }
            }

            Column {
                width: parent.width
                Accessible.role: Accessible.Grouping
                Accessible.ignored: !visible
                Accessible.name: roomModel.playersTitle
                Item {
                    width: parent.width
                    height: 24
                    MwText {
                        anchors.left: parent.left
                        text: roomModel.playersTitle
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13, 600)
                        color: MwTheme.pal.gamingTextMuted
                    }
                    MwText {
                        anchors.right: parent.right
                        text: GamingTexts.gamingPingToYou
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(12)
                        color: MwTheme.pal.gamingTextMuted
                    }
                }
                Repeater {
                    model: roomModel.players
                    Item {
                        id: player
                        required property string key
                        required property string name
                        required property int avatar
                        required property string userName
                        required property string path
                        required property int pathTone
                        required property bool mono
                        required property int rtt
                        required property bool relay
                        required property bool live
                        required property string badge
                        required property bool ready
                        required property bool mine
                        required property string toggleLabel
                        objectName: "player_" + player.key
                        width: parent.width
                        height: 54
                        MwAvatar {
                            id: avatar
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            size: 32
                            name: player.userName
                            avatarNumber: player.avatar
                        }
                        Column {
                            id: nameColumn
                            anchors.left: avatar.right
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 96
                            MwText {
                                width: parent.width
                                text: player.name
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(14, 600)
                                color: MwTheme.pal.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            MwText {
                                width: parent.width
                                text: player.path
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: player.mono ? MwTheme.mono(11) : MwTheme.body(11, 500)
                                color: MwTheme.toneText(MwTheme.pal, player.pathTone)
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        PingBar {
                            anchors.left: nameColumn.right
                            anchors.leftMargin: 10
                            anchors.right: badge.left
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            rttMs: player.live ? player.rtt : undefined
                            fillColor: player.relay ? MwTheme.pal.amber : MwTheme.pal.green
                            live: player.live
                        }
                        MwPressable {
                            id: badge
                            objectName: "badge_" + player.key
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            minimumWidth: 44
                            minimumHeight: 44
                            interactive: player.mine
                            toggle: player.mine
                            toggled: player.ready
                            semanticsLabel: player.mine ? player.toggleLabel : player.badge
                            onTapped: roomModel.toggleReady()
                            Rectangle {
                                id: badgeBox
                                implicitWidth: badgeText.implicitWidth + 14
                                implicitHeight: 22
                                radius: 6
                                color: player.ready ? Qt.alpha(MwTheme.pal.green, 0.14) : MwTheme.pal.gamingTrack
                                border.width: player.mine ? 1 : 0
                                border.color: MwTheme.pal.gamingBorder
                                MwText {
                                    id: badgeText
                                    anchors.centerIn: parent
                                    text: player.badge
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    font: MwTheme.mono(10, 600)
                                    color: player.ready ? MwTheme.pal.greenText : MwTheme.pal.gamingTextMuted
                                    // The room page fixes "READY" in green on
                                    // its green tint: 4.4:1 in the light palette.
                                    readonly property var designedContrast: player.ready && !MwTheme.pal.isDark
                                        ? ({ ratio: 4.4 }) : null
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "betterHostHint"
                visible: roomModel.betterHost
                width: parent.width
                height: hintColumn.implicitHeight + 28
                radius: 14
                color: MwTheme.pal.gamingSurfaceAlt
                MwIcon {
                    id: star
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    y: 14
                    icon: "star"
                    size: 18
                    color: MwTheme.pal.violetText
                }
                Column {
                    id: hintColumn
                    anchors.left: star.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 14
                    spacing: 6
                    MwText {
                        width: parent.width
                        text: roomModel.betterHostTitle
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(14, 600)
                        color: MwTheme.pal.text
                        wrapMode: Text.Wrap
                    }
                    MwText {
                        width: parent.width
                        text: roomModel.betterHostText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                        wrapMode: Text.Wrap
                    }
                    MwButton {
                        objectName: "switchHost"
                        visible: roomModel.canSwitchHost
                        kind: ButtonKind.OutlineViolet
                        buttonHeight: 34
                        fontSize: 13
                        label: GamingTexts.gamingSwitchHost
                        onTapped: roomModel.switchHost()
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        visible: roomModel.found
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: roomModel.found ? 72 : 0
        color: MwTheme.pal.gamingBg
        Rectangle { width: parent.width; height: 1; color: MwTheme.pal.gamingDivider }
        Row {
            visible: roomModel.member
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32
            spacing: 10
            MwButton {
                id: leaveButton
                objectName: "leaveRoom"
                kind: ButtonKind.OutlineViolet
                label: GamingTexts.gamingLeave
                onTapped: roomModel.leave()
            }
            MwButton {
                objectName: "launchGame"
                width: parent.width - leaveButton.width - 10
                expand: true
                kind: ButtonKind.Gaming
                label: GamingTexts.gamingLaunchGame
                interactive: roomModel.hasAddress
                onTapped: roomModel.launch()
            }
        }
        MwButton {
            objectName: "joinRoom"
            visible: !roomModel.member
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32
            expand: true
            kind: ButtonKind.Gaming
            label: GamingTexts.gamingJoin
            onTapped: roomModel.join()
        }
    }
}
