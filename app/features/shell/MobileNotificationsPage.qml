import QtQuick
import Marrowin.Core
import Marrowin.Features.Shell
import Marrowin.Ui
import Marrowin.Features.Common

// The phone's notifications page, stacked on whatever page was showing.
MobilePage {
    id: page
    objectName: "notificationsPage"
    title: ShellTexts.notifications
    gap: 12

    NotificationsPageModel {
        id: notifications
        store: PruvelScope.store
    }

    action: notifications.showMarkAllRead ? markAll : null
    Component {
        id: markAll
        MwButton {
            objectName: "markAllRead"
            kind: ButtonKind.Ghost
            buttonHeight: 34
            fontSize: 13
            label: ShellTexts.markAllRead
            onTapped: notifications.markAllRead()
        }
    }

    NotificationList {
        objectName: "notificationList"
        width: parent ? parent.width : 0
        store: PruvelScope.store
        // A tapped row pops this page, then goes to its destination.
        onCloseRequested: page.RouteView.maybePop()
    }
}
