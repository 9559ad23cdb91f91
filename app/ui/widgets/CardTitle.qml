import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// A card's heading with an optional trailing view.
RowLayout {
    id: title
    property string text
    default property alias trailing: end.data
    MwText {
        Layout.fillWidth: true
        text: title.text
        // Start-aligned whatever the text; mirrored in right-to-left pages.
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: MwTheme.body(15, 600)
        color: MwTheme.pal.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Item {
        id: end
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
