import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// A muted note where a list is empty, with an optional leading icon.
Item {
    id: note
    property string text
    property string icon: ""

    implicitWidth: row.implicitWidth + 8
    implicitHeight: row.implicitHeight + 28

    RowLayout {
        id: row
        x: 4
        y: 14
        width: note.width - 8
        spacing: 10
        MwIcon {
            visible: note.icon !== ""
            icon: note.icon
            size: 18
            color: MwTheme.pal.textMuted
            Layout.alignment: Qt.AlignTop
        }
        MwText {
            Layout.fillWidth: true
            text: note.text
            // Start-aligned whatever the text; mirrored in right-to-left pages.
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(13)
            lineHeightMode: Text.FixedHeight
            lineHeight: MwTheme.lineHeight(font.pixelSize, 1.5)
            color: MwTheme.pal.textMuted
        }
    }
}
