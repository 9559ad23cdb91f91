import QtQuick
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Shell
import Marrowin.Ui
import Marrowin.Features.Common

// The phone's notifications page, stacked on whatever page was showing.
MobilePage {
    id: page
    objectName: "notificationsPage"
    title: CommonViewsTexts.shellNotifications
    gap: 12

    MobileNotificationsPageModel {
        id: notifications
        store: PruvelScope.store
    }

    action: notifications.showMarkAllRead ? markAll : null
    // Created by another object in a context of its own, where the linter
    // of Qt 6.4 cannot see the ids of this file.
    // qmllint disable unqualified compiler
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
    // qmllint enable unqualified compiler

    NotificationList {
        objectName: "notificationList"
        width: parent ? parent.width : 0
        store: PruvelScope.store
        // A tapped row pops this page, then goes to its destination.
        onCloseRequested: page.RouteView.close()
    }
}
