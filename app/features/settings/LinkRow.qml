import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// A row that leads to another page: icon, label, an optional count badge
// (shown from 1) and a chevron.
MwRow {
    id: row
    property string icon
    property string label
    property int count: 0
    signal chosen()

    minimumHeight: 52
    semanticsLabel: row.label
    interactive: true
    onTapped: row.chosen()

    RowLayout {
        spacing: 12
        MwIcon {
            icon: row.icon
            size: 20
            color: MwTheme.pal.cyanText
        }
        MwText {
            Layout.fillWidth: true
            text: row.label
            textFormat: Text.PlainText
            font: MwTheme.body(15)
            color: MwTheme.pal.text
        }
        NavBadge {
            objectName: row.objectName + "Badge"
            visible: row.count >= 1
            text: String(row.count)
            textColor: MwTheme.pal.cyanText
            background: MwTheme.alpha(MwTheme.pal.cyan, 0.16)
        }
        MwIcon {
            icon: "chevronRight"
            size: 16
            color: MwTheme.pal.textMuted
        }
    }
}
