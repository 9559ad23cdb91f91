pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Share

// Step 1 of the share page: pick the friend.
MwCard {
    id: card
    required property DesktopShareScreenModel model
    semanticsLabel: ShareTexts.shareFriendStep

    Column {
        spacing: 12
        ShareStepHeader {
            width: parent.width
            number: 1
            title: ShareTexts.shareFriendStep
        }
        MwSearchField {
            objectName: "shareFriendSearch"
            width: parent.width
            hint: ShareTexts.shareSearchFriends
            onEdited: text => card.model.query = text
        }
        EmptyNote {
            visible: card.model.noFriends
            width: parent.width
            text: ShareTexts.shareErrNoFriend
        }
        MwButton {
            objectName: "shareAddFriend"
            visible: card.model.noFriends
            kind: ButtonKind.Outline
            label: ShareTexts.shareAddFriend
            onTapped: card.model.addFriend()
        }
        Repeater {
            model: card.model.friendOptions
            delegate: MwPressable {
                id: option
                required property string key
                required property string name
                required property int avatar
                required property string status
                required property bool online
                required property bool chosen
                required property string label
                objectName: "shareFriend_" + option.key
                width: parent.width
                minimumHeight: 56
                fillWidth: true
                button: true
                inMutuallyExclusiveGroup: true
                selected: option.chosen
                semanticsLabel: option.label
                excludeSemantics: true
                onTapped: card.model.chooseFriend(option.key)

                // The row's box sets the option's height: the pressable sizes
                // its content from the natural size, and fillWidth gives the width.
                Rectangle {
                    implicitHeight: 60
                    radius: 12
                    color: option.chosen ? MwTheme.alpha(MwTheme.pal.cyan, 0.08)
                           : option.hovered ? MwTheme.alpha(MwTheme.pal.text, 0.04) : "transparent"
                    border.width: 1
                    border.color: option.chosen ? MwTheme.pal.cyan : "transparent"
                    MwFocusRing { target: parent; states: option.interactionStates }
                    Row {
                        id: content
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        MwAvatar {
                            objectName: "shareFriendAvatar"
                            anchors.verticalCenter: parent.verticalCenter
                            name: option.name
                            avatarNumber: option.avatar
                            size: 34
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 34 - 10 - (option.chosen ? 30 : 0)
                            // A Latin name starts the row in Arabic too.
                            MwText {
                                objectName: "shareFriendName"
                                width: parent.width
                                text: option.name
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(14, 600)
                                color: MwTheme.pal.text
                                elide: Text.ElideRight
                            }
                            MwText {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                text: option.status
                                textFormat: Text.PlainText
                                font: MwTheme.body(12)
                                color: option.online ? MwTheme.pal.greenText : MwTheme.pal.textMuted
                                elide: Text.ElideRight
                            }
                        }
                        MwIcon {
                            visible: option.chosen
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "check"
                            size: 18
                            color: MwTheme.pal.cyan
                        }
                    }
                }
            }
        }
    }
}
