import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// A muted section heading with optional trailing text.
Item {
    id: label
    property string text
    property string trailing: ""
    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 8
    RowLayout {
        id: row
        x: 2
        y: 4
        width: label.width - 4
        MwText {
            Layout.fillWidth: true
            text: label.text
            // Start-aligned whatever the text; mirrored in right-to-left pages.
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: MwTheme.body(13)
            color: MwTheme.pal.textMuted
        }
        MwText {
            visible: label.trailing !== ""
            text: label.trailing
            textFormat: Text.PlainText
            font: MwTheme.body(13)
            color: MwTheme.pal.textMuted
        }
    }
}
