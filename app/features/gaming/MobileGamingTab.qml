pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Gaming

// The phone's gaming tab: my live rooms (each opens its page), the
// friends' rooms, the friends, the common games and the game profiles.
Item {
    id: tab
    objectName: "mobileGamingTab"
    property alias model: gaming
    property PruvelStore store: PruvelScope.store

    MobileGamingTabModel {
        id: gaming
        store: tab.store
    }

    component SectionHeading: MwText {
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: MwTheme.body(13, 600)
        color: MwTheme.pal.gamingTextMuted
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        // Pull past the top to refresh.
        onDragEnded: if (contentY < -64) gaming.refresh()

        MwSpinner {
            objectName: "refreshIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 12
            color: MwTheme.pal.violet
            visible: (tab.store !== null && tab.store.refreshing) || scroller.contentY < -8
        }

        Column {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 12

            Item {
                width: parent.width
                height: Math.max(titleColumn.implicitHeight, createButton.height)
                Column {
                    id: titleColumn
                    anchors.left: parent.left
                    anchors.right: createButton.left
                    anchors.rightMargin: 12
                    PageTitle { width: parent.width; size: 22; text: GamingTexts.gamingTitle }
                    MwText {
                        width: parent.width
                        text: GamingTexts.gamingSubtitle
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                        wrapMode: Text.Wrap
                    }
                }
                MwButton {
                    id: createButton
                    objectName: "mobileCreateRoom"
                    anchors.right: parent.right
                    kind: ButtonKind.Gaming
                    icon: "plus"
                    label: GamingTexts.gamingCreateRoom
                    buttonHeight: 38
                    fontSize: 14
                    onTapped: gaming.createRoom()
                }
            }

            LoadingBlock { visible: gaming.loading; width: parent.width }

            SectionHeading { visible: gaming.rooms.count > 0; text: GamingTexts.gamingYourRooms }
            Repeater {
                model: gaming.rooms
                RoomGlow {
                    id: tile
                    required property string key
                    required property string name
                    required property string abbr
                    required property string live
                    required property string gameLine
                    required property string label
                    required property var members
                    objectName: "roomTile_" + tile.key
                    width: column.width
                    padding: 12
                    radius: 20
                    MwPressable {
                        width: parent.width
                        minimumHeight: 56
                        fillWidth: true
                        button: true
                        semanticsLabel: tile.label
                        onTapped: gaming.openRoom(tile.key)
                        Item {
                        implicitHeight: Math.max(76, tileText.implicitHeight)
                        RoomArt {
                            id: art
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            abbr: tile.abbr
                            size: 76
                            stripeWidth: 8
                        }
                        Column {
                            id: tileText
                            anchors.left: art.right
                            anchors.leftMargin: 12
                            anchors.right: chevron.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            LiveChip { text: tile.live }
                            MwText {
                                width: parent.width
                                text: tile.name
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.displayIn(MwTheme.rtl, 17)
                                color: MwTheme.pal.text
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            MwText {
                                width: parent.width
                                text: tile.gameLine
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(12)
                                color: MwTheme.pal.violetMuted
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            AvatarStack { users: tile.members; size: 24; maxCount: 6 }
                        }
                        MwIcon {
                            id: chevron
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "chevronRight"
                            size: 18
                            color: MwTheme.pal.textMuted
                        }
                        }
                    }
                }
            }
            Rectangle {
                objectName: "noRoomBox"
                visible: gaming.showNoRoom
                width: parent.width
                height: noRoomColumn.implicitHeight + 28
                radius: 16
                color: MwTheme.pal.gamingSurfaceAlt
                border.width: 1
                border.color: MwTheme.pal.gamingDivider
                Column {
                    id: noRoomColumn
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 4
                    MwText {
                        width: parent.width
                        text: GamingTexts.gamingNoLiveRoom
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(15, 600)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        width: parent.width
                        text: GamingTexts.gamingNoLiveRoomHint
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                        wrapMode: Text.Wrap
                    }
                }
            }

            SectionHeading { visible: gaming.friendRooms.count > 0; text: GamingTexts.gamingFriendsRooms }
            Repeater {
                model: gaming.friendRooms
                FriendRoomRow {
                    width: column.width
                    semiboldName: true
                    onJoin: roomId => gaming.joinAndOpen(roomId)
                }
            }

            SectionHeading { text: GamingTexts.gamingFriends }
            Repeater {
                model: gaming.friends
                FriendPresenceRow {
                    width: column.width
                    onJoin: roomId => gaming.joinAndOpen(roomId)
                }
            }
            CommonGamesCard {
                width: parent.width
                present: gaming.commonGamesPresent
                title: gaming.commonGamesTitle
                loaded: gaming.commonGamesLoaded
                games: gaming.commonGames
                background: MwTheme.pal.gamingSurfaceAlt
                borderColor: MwTheme.pal.gamingDivider
            }

            SectionHeading { text: GamingTexts.gamingProfiles }
            ProfileGrid {
                width: parent.width
                profiles: gaming.profiles
                minTile: 150
                gap: 10
                onApply: profileId => gaming.applyProfile(profileId)
            }
        }
    }
}
