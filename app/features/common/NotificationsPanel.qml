import QtQuick
import QtQuick.Window
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Common

// The desktop notifications panel: a panel route (RouteType.NotificationsPanel,
// opened by the desktop shell's openNotifications) over a 25 % black
// barrier, 236 px from the start edge and 16 from the top, at most 400 by
// 560, no larger than what it holds and never past the bottom of the
// window. The route host draws the barrier and closes the panel on a tap
// there.
Item {
    id: panel
    // The store whose notifications are listed; the scope's by default.
    property PruvelStore store: PruvelScope.store
    readonly property real maxHeight: Math.max(0, Math.min(560, height - 16 - 16))

    Rectangle {
        id: card
        objectName: "notificationsPanel"
        x: panel.LayoutMirroring.enabled ? panel.width - 236 - width : 236
        y: 16
        width: Math.max(0, Math.min(400, panel.width - 236 - 16, content.wantedWidth))
        height: Math.min(panel.maxHeight, content.neededHeight)
        radius: 20
        color: MwTheme.pal.surface
        border.width: 1
        border.color: MwTheme.pal.border
        clip: true

        // Taps inside never reach the barrier.
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            width: parent.width
            readonly property real neededHeight: headerRow.height + 8 + list.implicitHeight + 24
            readonly property real wantedWidth: Math.max(
                32 + title.implicitWidth + 8 + actions.implicitWidth, 16 + list.wantedWidth)

            Item {
                id: headerRow
                x: 16
                width: parent.width - 32
                height: 60
                MwText {
                    id: title
                    objectName: "notificationsTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.right: actions.left
                    anchors.rightMargin: 8
                    text: CommonViewsTexts.notifications
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font: MwTheme.displayIn(MwTheme.rtl, 18)
                    color: MwTheme.pal.text
                    Accessible.role: Accessible.Heading
                }
                Row {
                    id: actions
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    spacing: 4
                    MwButton {
                        objectName: "markAllRead"
                        visible: list.hasUnread
                        kind: ButtonKind.Ghost
                        buttonHeight: 36
                        fontSize: 13
                        label: CommonViewsTexts.markAllRead
                        onTapped: list.markAllRead()
                    }
                    MwIconButton {
                        objectName: "closeNotifications"
                        icon: "close"
                        label: CommonViewsTexts.close
                        onTapped: panel.RouteView.close()
                    }
                }
            }

            Flickable {
                objectName: "notificationsScroll"
                x: 8
                width: parent.width - 16
                height: Math.max(0, card.height - headerRow.height - 8)
                contentWidth: width
                contentHeight: list.implicitHeight + 16
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                NotificationList {
                    id: list
                    width: parent.width
                    store: panel.store
                    onCloseRequested: panel.RouteView.close()
                }
            }
        }
    }
}
