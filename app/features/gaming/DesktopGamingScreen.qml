import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Gaming

// The desktop gaming page: the live room with its ping matrix and readiness
// (or the no-room card), the game profiles, and beside them the friends,
// the common games and the friends' rooms.
Item {
    id: page
    objectName: "desktopGamingScreen"
    property alias model: gaming
    property PruvelStore store: PruvelScope.store

    DesktopGamingScreenModel {
        id: gaming
        store: page.store
    }

    DesktopPage {
        anchors.fill: parent

        PageHeader {
            title: GamingTexts.gamingTitle
            inline: true
            subtitle: MwText {
                text: GamingTexts.gamingSubtitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.body(14)
                color: MwTheme.pal.textMuted
            }
            actions: [
                MwButton {
                    objectName: "headerCreateRoom"
                    kind: ButtonKind.Gaming
                    icon: "plus"
                    label: GamingTexts.gamingCreateRoom
                    onTapped: gaming.createRoom()
                }
            ]
        }

        LoadingBlock { visible: gaming.loading; width: parent ? parent.width : 0 }

        FlexWrap {
            visible: !gaming.loading
            gap: 20
            topAligned: true

            FlexItem {
                flex: 2.2
                minWidth: 560
                Column {
                    spacing: 20

                    // The no-room card.
                    Rectangle {
                        objectName: "noRoomCard"
                        visible: !gaming.hasRoom
                        width: parent.width
                        height: noRoomRow.implicitHeight + 40
                        radius: 20
                        color: MwTheme.pal.gamingSurface
                        border.width: 1
                        border.color: MwTheme.pal.gamingBorder
                        Item {
                            id: noRoomRow
                            x: 20
                            y: 20
                            width: parent.width - 40
                            implicitHeight: Math.max(noRoomText.implicitHeight, noRoomButton.height)
                            MwIcon {
                                id: padIcon
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                icon: "gamepad"
                                size: 28
                                color: MwTheme.pal.violetText
                            }
                            Column {
                                id: noRoomText
                                anchors.left: padIcon.right
                                anchors.leftMargin: 14
                                anchors.right: noRoomButton.left
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                MwText {
                                    width: parent.width
                                    text: GamingTexts.gamingNoLiveRoom
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    font: MwTheme.displayIn(MwTheme.rtl, 20)
                                    color: MwTheme.pal.text
                                }
                                MwText {
                                    width: parent.width
                                    text: GamingTexts.gamingNoLiveRoomHint
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    font: MwTheme.body(13)
                                    color: MwTheme.pal.violetMuted
                                    wrapMode: Text.Wrap
                                }
                            }
                            MwButton {
                                id: noRoomButton
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                kind: ButtonKind.Gaming
                                label: GamingTexts.gamingCreateRoom
                                onTapped: gaming.createRoom()
                            }
                        }
                    }

                    // The live room.
                    RoomGlow {
                        objectName: "activeRoomCard"
                        visible: gaming.hasRoom
                        width: parent.width
                        padding: 16
                        Accessible.role: Accessible.Grouping
                        Accessible.ignored: !visible
                        Accessible.name: GamingTexts.gamingActiveRoom
                        FlexWrap {
                            width: parent.width
                            gap: 20
                            topAligned: true
                            FlexItem {
                                flex: 0
                                minWidth: 132
                                RoomArt { abbr: gaming.gameAbbr; size: 132; radius: 16; stripeWidth: 10 }
                            }
                            FlexItem {
                                flex: 1
                                minWidth: 320
                                Column {
                                    spacing: 10
                                    Flow {
                                        width: parent.width
                                        spacing: 10
                                        LiveChip { text: gaming.liveText }
                                        MwText {
                                            text: gaming.gameName
                                            textFormat: Text.PlainText
                                            horizontalAlignment: Text.AlignLeft
                                            font: MwTheme.body(13)
                                            color: MwTheme.pal.violetMuted
                                        }
                                    }
                                    MwText {
                                        objectName: "activeRoomName"
                                        width: parent.width
                                        text: gaming.roomName
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignLeft
                                        font: MwTheme.displayIn(MwTheme.rtl, 24)
                                        color: MwTheme.pal.text
                                        wrapMode: Text.Wrap
                                    }
                                    Flow {
                                        width: parent.width
                                        spacing: 8
                                        MwTag { text: gaming.serverAddress; tone: Tone.Violet; mono: true; ltr: true }
                                        MwTag {
                                            visible: gaming.lanEmulation
                                            text: GamingTexts.gamingLanEmulationOn
                                            tone: Tone.Violet
                                        }
                                        MwTag { text: gaming.hostTag; tone: Tone.Violet }
                                    }
                                    Flow {
                                        width: parent.width
                                        spacing: 8
                                        Repeater {
                                            model: gaming.members
                                            MemberPill {}
                                        }
                                    }
                                }
                            }
                            FlexItem {
                                flex: 0
                                // Wide enough for the longest label at the
                                // display's text size, else the line breaks.
                                minWidth: Math.ceil(Math.max(132, inviteButton.implicitWidth,
                                                             hostButton.visible ? hostButton.implicitWidth : 0,
                                                             leaveButton.implicitWidth))
                                Column {
                                    spacing: 10
                                    MwButton {
                                        id: inviteButton
                                        objectName: "inviteToRoom"
                                        width: parent.width
                                        expand: true
                                        kind: ButtonKind.Gaming
                                        label: GamingTexts.gamingInvite
                                        onTapped: gaming.invite()
                                    }
                                    MwButton {
                                        id: hostButton
                                        objectName: "hostFromHere"
                                        visible: gaming.canHostHere
                                        width: parent.width
                                        expand: true
                                        kind: ButtonKind.OutlineViolet
                                        label: GamingTexts.gamingHostFromHere
                                        onTapped: gaming.hostHere()
                                    }
                                    MwButton {
                                        id: leaveButton
                                        objectName: "closeOrLeave"
                                        width: parent.width
                                        expand: true
                                        kind: ButtonKind.OutlineViolet
                                        label: gaming.owner ? GamingTexts.gamingCloseRoom : GamingTexts.gamingLeave
                                        onTapped: gaming.owner ? gaming.closeRoom() : gaming.leave()
                                    }
                                }
                            }
                        }
                    }

                    FlexWrap {
                        visible: gaming.hasRoom
                        width: parent.width
                        gap: 20
                        FlexItem {
                            flex: 1.3
                            minWidth: 340
                            MwCard {
                                semanticsLabel: GamingTexts.gamingPingMatrix
                                Column {
                                    width: parent.width
                                    spacing: 12
                                    CardTitle {
                                        width: parent.width
                                        text: GamingTexts.gamingPingMatrix
                                        MwText {
                                            text: GamingTexts.gamingPingLegend
                                            textFormat: Text.PlainText
                                            horizontalAlignment: Text.AlignLeft
                                            font: MwTheme.mono(11)
                                            color: MwTheme.pal.textMuted
                                        }
                                    }
                                    PingMatrixTable {
                                        width: parent.width
                                        names: gaming.matrixNames
                                        rows: gaming.matrixRows
                                    }
                                    Item {
                                        width: parent.width
                                        height: statsRow.implicitHeight
                                        Row {
                                            id: statsRow
                                            anchors.left: parent.left
                                            spacing: 12
                                            MwText {
                                                visible: text.length > 0
                                                text: gaming.jitterText
                                                textFormat: Text.PlainText
                                                horizontalAlignment: Text.AlignLeft
                                                font: MwTheme.mono(12)
                                                color: MwTheme.pal.textMuted
                                            }
                                            MwText {
                                                visible: text.length > 0
                                                text: gaming.lossText
                                                textFormat: Text.PlainText
                                                horizontalAlignment: Text.AlignLeft
                                                font: MwTheme.mono(12)
                                                color: MwTheme.pal.textMuted
                                            }
                                        }
                                        MwText {
                                            anchors.right: parent.right
                                            width: Math.min(implicitWidth, parent.width - statsRow.width - 12)
                                            visible: text.length > 0
                                            text: gaming.bestHostText
                                            textFormat: Text.PlainText
                                            horizontalAlignment: Text.AlignLeft
                                            font: MwTheme.body(12, 600)
                                            color: MwTheme.pal.violetText
                                            elide: Text.ElideRight
                                        }
                                    }
                                }
                            }
                        }
                        FlexItem {
                            flex: 1
                            minWidth: 280
                            MwCard {
                                objectName: "readyCard"
                                semanticsLabel: GamingTexts.gamingAmIReady
                                Column {
                                    width: parent.width
                                    spacing: 12
                                    CardTitle {
                                        width: parent.width
                                        text: GamingTexts.gamingAmIReady
                                        MwButton {
                                            objectName: "recheck"
                                            kind: ButtonKind.Outline
                                            buttonHeight: 32
                                            fontSize: 13
                                            label: GamingTexts.gamingRecheck
                                            loading: gaming.checking
                                            onTapped: gaming.recheck()
                                        }
                                    }
                                    Item { visible: !gaming.checked; width: 1; height: 40 }
                                    ReadinessList {
                                        visible: gaming.checked
                                        width: parent.width
                                        checks: gaming.checks
                                    }
                                    MwText {
                                        objectName: "checkedAt"
                                        visible: text.length > 0
                                        width: parent.width
                                        horizontalAlignment: Text.AlignLeft
                                        text: gaming.checkedAtText
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: MwTheme.body(12)
                                        color: MwTheme.pal.textMuted
                                    }
                                }
                            }
                        }
                    }

                    // The game profiles.
                    Column {
                        width: parent.width
                        spacing: 12
                        Accessible.role: Accessible.Grouping
                        Accessible.ignored: !visible
                        Accessible.name: GamingTexts.gamingProfiles
                        Item {
                            width: parent.width
                            height: profilesHeading.implicitHeight
                            MwText {
                                id: profilesHeading
                                anchors.left: parent.left
                                text: GamingTexts.gamingProfiles
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.displayIn(MwTheme.rtl, 18)
                                color: MwTheme.pal.text
                                Accessible.role: Accessible.Heading
                            }
                            MwText {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, parent.width - profilesHeading.width - 12)
                                text: GamingTexts.gamingProfilesHint
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(13)
                                color: MwTheme.pal.textMuted
                                elide: Text.ElideRight
                            }
                        }
                        ProfileGrid {
                            width: parent.width
                            profiles: gaming.profiles
                            minTile: 190
                            gap: 12
                            onApply: profileId => gaming.applyProfile(profileId)
                        }
                    }
                }
            }

            FlexItem {
                flex: 1
                minWidth: 280
                Column {
                    spacing: 20
                    MwCard {
                        objectName: "friendsCard"
                        width: parent.width
                        semanticsLabel: GamingTexts.gamingFriends
                        Column {
                            width: parent.width
                            spacing: 4
                            CardTitle { width: parent.width; text: GamingTexts.gamingFriends }
                            EmptyNote {
                                visible: gaming.friends.count === 0
                                width: parent.width
                                text: GamingTexts.gamingNoFriends
                            }
                            Repeater {
                                model: gaming.friends
                                FriendPresenceRow {
                                    width: parent.width
                                    onJoin: roomId => gaming.joinAndOpen(roomId)
                                }
                            }
                        }
                    }
                    CommonGamesCard {
                        width: parent.width
                        present: gaming.commonGamesPresent
                        title: gaming.commonGamesTitle
                        loaded: gaming.commonGamesLoaded
                        games: gaming.commonGames
                    }
                    MwCard {
                        objectName: "friendRoomsCard"
                        width: parent.width
                        visible: gaming.friendRooms.count > 0
                        Column {
                            width: parent.width
                            spacing: 4
                            CardTitle { width: parent.width; text: GamingTexts.gamingFriendsRooms }
                            Repeater {
                                model: gaming.friendRooms
                                FriendRoomRow {
                                    width: parent.width
                                    onJoin: roomId => gaming.joinFriendRoom(roomId)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
