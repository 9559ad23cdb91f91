import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Friends

// The friends page: the friends card (online first) and the requests card.
// The desktop form is a page with a header; the phone form a tab that
// scrolls and refreshes on a pull. FriendsScreenModel decides what shows.
Item {
    id: screen
    property bool desktop: false
    property PruvelStore store: PruvelScope.store
    property alias model: pageModel

    objectName: "FriendsScreen"

    FriendsScreenModel {
        id: pageModel
        store: screen.store
        desktop: screen.desktop
    }

    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.bg
        visible: !screen.desktop
    }

    component AddButton: MwButton {
        id: addButtonRoot
        property FriendsScreenModel page
        objectName: "addFriend"
        kind: ButtonKind.Primary
        icon: "userPlus"
        buttonHeight: 40
        fontSize: 14
        label: FriendsTexts.friendsAdd
        onTapped: addButtonRoot.page.addFriend()
    }

    component Subtitle: MwText {
        text: FriendsTexts.friendsSubtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: MwTheme.body(14)
        color: MwTheme.pal.textMuted
    }

    component FriendsCard: MwCard {
        id: friendsCardRoot
        property FriendsScreenModel page
        objectName: "friendsCard"
        semanticsLabel: FriendsTexts.friendsTitle
        Column {
            width: parent.width
            spacing: 4
            CardTitle {
                width: parent.width
                text: FriendsTexts.friendsTitle
                MwText {
                    objectName: "friendsCount"
                    text: friendsCardRoot.page.countText
                    textFormat: Text.PlainText
                    font: MwTheme.body(13)
                    color: MwTheme.pal.textMuted
                }
            }
            EmptyNote {
                objectName: "friendsEmpty"
                width: parent.width
                visible: friendsCardRoot.page.noFriends
                icon: "friends"
                text: FriendsTexts.friendsEmpty
            }
            Repeater {
                model: friendsCardRoot.page.friends
                // The rows read ids of this file, which cannot bind its components:
                // Qt 6.4 will not create a bound component in a Loader's context.
                // qmllint disable unqualified compiler
                delegate: FriendRow { page: friendsCardRoot.page }
                // qmllint enable unqualified compiler
            }
        }
    }

    component FriendRow: Item {
        property FriendsScreenModel page
        id: row
        required property int index
        required property string key
        required property string name
        required property string username
        required property int avatar
        required property bool online
        required property string status
        required property int statusTone
        required property bool statusMuted
        required property bool canJoin
        required property string shareLabel

        objectName: "friendRow_" + key
        width: parent ? parent.width : 0
        implicitHeight: 64
        Rectangle {
            visible: row.index > 0
            width: parent.width
            height: 1
            color: MwTheme.pal.divider
        }
        RowLayout {
            anchors.fill: parent
            spacing: 12
            MwAvatar {
                name: row.name
                avatarNumber: row.avatar
                size: 40
                online: row.online
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    MwText {
                        objectName: "friendName"
                        // Its own width, in the whole pixels the layout hands
                        // out; less (and an ellipsis) only when the row is short.
                        Layout.preferredWidth: Math.ceil(implicitWidth)
                        Layout.minimumWidth: Math.min(40, Math.ceil(implicitWidth))
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: MwTheme.body(14, 600)
                        color: MwTheme.pal.text
                    }
                    LtrText {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 0
                        text: row.username
                        font: MwTheme.mono(12)
                        color: MwTheme.pal.textMuted
                    }
                }
                MwText {
                    objectName: "friendStatus"
                    Layout.fillWidth: true
                    text: row.status
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(13)
                    color: row.statusTone === Tone.Neutral ? MwTheme.pal.textMuted
                         : row.statusMuted ? MwTheme.pal.violetMuted
                         : MwTheme.toneText(MwTheme.pal, row.statusTone)
                }
            }
            MwButton {
                objectName: "join"
                visible: row.canJoin
                kind: ButtonKind.Gaming
                buttonHeight: 32
                fontSize: 13
                label: FriendsTexts.friendsJoin
                loading: row.page.busy && row.page.isBusy("join", row.key)
                enabled: !row.page.busy
                onTapped: row.page.join(row.key)
            }
            MwIconButton {
                objectName: "share"
                icon: "share"
                color: MwTheme.pal.cyanText
                label: row.shareLabel
                onTapped: row.page.shareWith(row.key)
            }
            MwIconButton {
                id: more
                objectName: "more"
                icon: "more"
                label: FriendsTexts.friendsMore
                enabled: !row.page.busy
                onTapped: menu.open()
                MwMenu {
                    id: menu
                    objectName: "friendMenu"
                    // Under the button, its end edge on the button's.
                    y: more.height + 4
                    x: row.LayoutMirroring.enabled ? 0 : more.width - width
                    MwMenuItem {
                        objectName: "removeFriend"
                        text: FriendsTexts.friendsRemove
                        destructive: true
                        onTriggered: row.page.removeFriend(row.key)
                    }
                }
            }
        }
    }

    component RequestRow: Column {
        id: req
        property FriendsScreenModel page
        property Item heading
        required property string key
        required property string name
        required property int avatar
        required property string line
        objectName: "incoming_" + key
        width: parent ? parent.width : 0
        spacing: 10
        RowLayout {
            width: parent.width
            spacing: 10
            MwAvatar { name: req.name; avatarNumber: req.avatar; size: 36 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                MwText {
                    Layout.fillWidth: true
                    text: req.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(14, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    Layout.fillWidth: true
                    text: req.line
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                }
            }
        }
        MwAcceptDecline {
            width: parent.width
            compact: true
            heading: req.heading
            acceptLabel: FriendsTexts.friendsAccept
            declineLabel: FriendsTexts.friendsDecline
            busy: req.page.busy
            acceptLoading: req.page.isBusy("accept", req.key)
            declineLoading: req.page.isBusy("decline", req.key)
            onAccepted: req.page.accept(req.key)
            onDeclined: req.page.decline(req.key)
        }
    }

    component RequestsCard: MwCard {
        id: requestsCardRoot
        property FriendsScreenModel page
        objectName: "requestsCard"
        semanticsLabel: FriendsTexts.friendsRequests
        Column {
            width: parent.width
            spacing: 10
            CardTitle { id: requestsTitle; objectName: "requestsTitle"; width: parent.width; text: FriendsTexts.friendsRequests }
            EmptyNote {
                objectName: "requestsEmpty"
                width: parent.width
                visible: requestsCardRoot.page.noRequests
                text: FriendsTexts.friendsCaughtUp
            }
            Repeater {
                model: requestsCardRoot.page.incoming
                // Its components are not bound in a Loader's context (Qt 6.4).
                delegate: RequestRow { page: requestsCardRoot.page; heading: requestsTitle } // qmllint disable unqualified compiler
            }
            Repeater {
                model: requestsCardRoot.page.outgoing
                delegate: RowLayout {
                    id: out
                    required property string key
                    required property string name
                    required property int avatar
                    objectName: "outgoing_" + key
                    width: parent ? parent.width : 0
                    spacing: 10
                    MwAvatar { name: out.name; avatarNumber: out.avatar; size: 36 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        MwText {
                            Layout.fillWidth: true
                            text: out.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font: MwTheme.body(14, 600)
                            color: MwTheme.pal.text
                        }
                        MwText {
                            Layout.fillWidth: true
                            text: FriendsTexts.friendsRequestWaiting
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font: MwTheme.body(12)
                            color: MwTheme.pal.textMuted
                        }
                    }
                    StatusChip {
                        text: FriendsTexts.friendsPending
                        tone: Tone.Amber
                        size: ChipSize.Xs
                    }
                }
            }
        }
    }

    component DesktopForm: DesktopPage {
        id: desktopFormRoot
        property FriendsScreenModel page
        PageHeader {
            title: FriendsTexts.friendsTitle
            subtitle: Subtitle { width: parent ? parent.width : 0 }
            actions: AddButton { page: desktopFormRoot.page }
        }
        Item {
            visible: !desktopFormRoot.page.showList
            implicitHeight: loading.implicitHeight
            LoadingBlock { id: loading; anchors.horizontalCenter: parent.horizontalCenter }
        }
        FlexWrap {
            visible: desktopFormRoot.page.showList
            gap: 20
            topAligned: true
            FlexItem { flex: 2; minWidth: 420; FriendsCard { page: desktopFormRoot.page } }
            FlexItem { flex: 1; minWidth: 300; RequestsCard { page: desktopFormRoot.page } }
        }
    }

    component PhoneForm: Flickable {
        id: scroller
        property FriendsScreenModel page
        property PruvelStore store
        objectName: "friendsScroll"
        clip: true
        contentWidth: width
        contentHeight: Math.max(column.implicitHeight + 32, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -64) scroller.page.refresh()
        MwSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 12
            visible: scroller.store !== null && (scroller.store.refreshing || scroller.contentY < -8)
        }
        Column {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 16
            RowLayout {
                width: parent.width
                spacing: 12
                PageTitle {
                    Layout.fillWidth: true
                    size: 22
                    text: FriendsTexts.friendsTitle
                }
                AddButton { page: scroller.page }
            }
            Subtitle { width: parent.width }
            RequestsCard { page: scroller.page; width: parent.width; visible: scroller.page.showRequestsCard }
            FriendsCard { page: scroller.page; width: parent.width; visible: scroller.page.showList }
            Item {
                width: parent.width
                visible: !scroller.page.showList
                implicitHeight: phoneLoading.implicitHeight
                height: implicitHeight
                LoadingBlock { id: phoneLoading; anchors.horizontalCenter: parent.horizontalCenter }
            }
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: screen.desktop ? desktopForm : phoneForm
    }

    // A Loader's component is not bound in Qt 6.4, so it cannot read this
    // file's ids without the interpreter.
    Component { id: desktopForm; DesktopForm { page: pageModel } } // qmllint disable unqualified compiler

    Component { id: phoneForm; PhoneForm { page: pageModel; store: screen.store } } // qmllint disable unqualified compiler
}
