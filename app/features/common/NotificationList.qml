pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common

// The user's notifications, newest as the server orders them; shared by the
// desktop panel and the phone notifications page. A tap marks the row read
// (when unread), emits `closeRequested` (close the panel, pop the page) and
// then its view-model goes to the notification's destination.
//     NotificationList { store: PruvelScope.store; onCloseRequested: RouteView.close() }
Column {
    id: list
    property PruvelStore store
    readonly property alias count: notifications.count
    readonly property alias hasUnread: notifications.hasUnread
    // The width the list asks for: its note's when it is empty; rows take
    // whatever width they are given.
    readonly property real wantedWidth: notifications.count === 0 ? emptyNote.implicitWidth : Infinity
    signal closeRequested()

    // For the panel's "Mark all read".
    function markAllRead() { notifications.markAllRead() }

    spacing: 4

    NotificationListModel {
        id: notifications
        store: list.store
        onCloseRequested: list.closeRequested()
    }

    EmptyNote {
        id: emptyNote
        objectName: "notificationsEmpty"
        visible: notifications.count === 0
        width: list.width
        text: CommonViewsTexts.allCaughtUp
        icon: "bell"
    }

    Repeater {
        model: notifications.rows
        delegate: MwRow {
            id: row
            required property int index
            required property string notificationId
            required property string title
            required property string body
            required property bool showBody
            required property string age
            required property bool unread
            required property string icon
            required property int tone

            objectName: "notification_" + notificationId
            width: list.width
            semanticsLabel: title
            interactive: true
            onTapped: notifications.tap(row.index)

            Item {
                implicitHeight: Math.max(tile.height, texts.implicitHeight)
                height: implicitHeight
                Rectangle {
                    id: tile
                    anchors.left: parent.left
                    width: 36
                    height: 36
                    radius: 10
                    color: MwTheme.toneTint(MwTheme.pal, row.tone)
                    MwIcon {
                        anchors.centerIn: parent
                        icon: row.icon
                        size: 18
                        color: MwTheme.toneText(MwTheme.pal, row.tone)
                    }
                }
                Column {
                    id: texts
                    anchors.left: tile.right
                    anchors.leftMargin: 12
                    anchors.right: dot.visible ? dot.left : parent.right
                    anchors.rightMargin: dot.visible ? 12 : 0
                    spacing: 2
                    MwText {
                        width: parent.width
                        text: row.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(14, row.unread ? 700 : 400)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        width: parent.width
                        visible: row.showBody
                        text: row.body
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textSoft
                    }
                    MwText {
                        width: parent.width
                        text: row.age
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(12)
                        color: MwTheme.pal.textMuted
                    }
                }
                Dot {
                    id: dot
                    objectName: "unreadDot"
                    visible: row.unread
                    diameter: 8
                    color: MwTheme.pal.cyan
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
