pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// The sidebar folded into the rail: the fold button, the bell, a button per
// entry and the connect control at the foot.
Flickable {
    id: railFlick
    required property SidebarModel model
    // Where the focus goes when the sidebar folds in.
    readonly property Item foldButton: expand
    signal navigate(int dest)
    signal notificationsRequested()
    contentHeight: Math.max(height, railColumn.implicitHeight + connect.height + 40)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: railColumn
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        spacing: 6
        MwIconButton {
            id: expand
            objectName: "expandButton"
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "sidebar"
            label: railFlick.model.expandLabel
            onTapped: railFlick.model.toggle()
        }
        MwIconButton {
            objectName: "railBellButton"
            anchors.horizontalCenter: parent.horizontalCenter
            icon: "bell"
            label: railFlick.model.notificationsLabel
            count: railFlick.model.unread
            onTapped: railFlick.notificationsRequested()
        }
        Item { width: 1; height: 6 }
        Repeater {
            model: railFlick.model.entries
            delegate: RailItem {
                id: railItem
                anchors.horizontalCenter: parent.horizontalCenter
                onTapped: railFlick.navigate(railItem.dest)
            }
        }
    }
    RailConnect {
        id: connect
        anchors.horizontalCenter: parent.horizontalCenter
        y: railFlick.contentHeight - height - 16
        model: railFlick.model
    }
}
