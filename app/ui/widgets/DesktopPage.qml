import QtQuick
import QtQuick.Templates as T
import Marrowin.Ui

// The scrolling column of a desktop page: children at the full width,
// `gap` apart, padded 32 left, 28 top, 32 right and 32 bottom.
Flickable {
    id: page
    default property alias content: column.data
    property real gap: 20

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 28 + 32
    boundsBehavior: Flickable.StopAtBounds
    implicitWidth: column.implicitWidth + 64
    implicitHeight: contentHeight
    T.ScrollBar.vertical: MwScrollBar { objectName: "pageScrollBar" }

    Column {
        id: column
        x: 32
        y: 28
        width: page.width - 64
        spacing: page.gap
        onWidthChanged: fit()
        onChildrenChanged: fit()
        function fit(): void { MwKit.fitWidth(column, width) }
    }
}
