import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common

// The notifications panel over its barrier beside a stand-in sidebar: unread
// and read rows, and the empty note.
Row {
    spacing: 24

    Repeater {
        model: [fixtureStore, fixtureEmptyStore]
        Rectangle {
            required property var modelData
            width: 680
            height: modelData === fixtureStore ? 640 : 260
            color: MwTheme.pal.bg
            border.width: 1
            border.color: MwTheme.pal.border
            clip: true
            Rectangle {
                width: 220
                height: parent.height
                x: MwTheme.rtl ? parent.width - width : 0
                color: MwTheme.pal.surface
            }
            Rectangle { anchors.fill: parent; color: "#40000000" }
            NotificationsPanel {
                anchors.fill: parent
                store: modelData
            }
        }
    }
}
