pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Exit

// The phone exit page's list of who uses the user's exits now, keyed by
// user; Stop on a row reports its key.
Column {
    id: section
    property KeyedListModel rows: null
    signal stop(string key)
    spacing: 6
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: ExitTexts.exitWhoUsesMine
    SectionLabel { width: parent.width; text: ExitTexts.exitUsingMyNow }
    EmptyNote {
        visible: section.rows === null || section.rows.count === 0
        width: parent.width
        text: ExitTexts.exitNobodyUsing
    }
    Repeater {
        model: section.rows
        Rectangle {
            id: usageBox
            required property string key
            required property string userName
            required property int avatar
            required property string line
            required property string today
            width: parent.width
            height: Math.max(60, usageRow.implicitHeight + 24)
            radius: 14
            color: MwTheme.pal.surface
            ExitUsageRow {
                id: usageRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 12
                anchors.verticalCenter: parent.verticalCenter
                key: usageBox.key
                userName: usageBox.userName
                avatar: usageBox.avatar
                line: usageBox.line
                today: usageBox.today
                onStop: section.stop(usageBox.key)
            }
        }
    }
}
