import QtQuick
import Marrowin.Core
import Marrowin.Features.Shell
import Marrowin.Ui
import Marrowin.Features.Common

// Components here are created by Loaders (or by another file) and read ids
// of this file. Qt 6.4's qmllint calls every such read unqualified unless the
// file binds its components, and Qt 6.4 refuses to create a bound component
// in the context a Loader makes for it, so the check is off for this file.
// qmllint disable unqualified

// The phone's notifications page, stacked on whatever page was showing.
MobilePage {
    id: page
    objectName: "notificationsPage"
    title: CommonViewsTexts.shellNotifications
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
            label: ShellTexts.shellMarkAllRead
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
