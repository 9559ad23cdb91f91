import QtQuick
import QtQuick.Templates as T
import Marrowin.Ui
import Marrowin.Features.Devices

// What closes the desktop devices table, in its list's footer: the no-match
// row and the table card's bottom with the sideways scroll bar.
Column {
    id: foot
    required property DesktopDevicesScreenModel pageModel
    property real inner: 0
    property real tableWidth: 0
    // The sideways scroll bar moved the table by `shift`.
    signal shifted(real shift)
    leftPadding: 32
    rightPadding: 32
    bottomPadding: 32
    visible: foot.pageModel.content === DesktopDevicesScreenModel.Devices
    Rectangle {
        objectName: "noMatchRow"
        visible: foot.pageModel.noMatchText !== ""
        width: foot.inner
        height: visible ? note.implicitHeight + 12 : 0
        color: MwTheme.pal.surface
        Rectangle { width: parent.width; height: 1; color: MwTheme.pal.divider }
        Rectangle { width: 1; height: parent.height; color: MwTheme.pal.border }
        Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: MwTheme.pal.border }
        EmptyNote {
            id: note
            objectName: "noMatchNote"
            x: 20
            y: 6
            width: parent.width - 40
            text: foot.pageModel.noMatchText
        }
    }
    // The bottom of the table card, with the sideways scroll bar
    // when the page is narrower than the table.
    Rectangle {
        width: foot.inner
        height: 18
        color: MwTheme.pal.surface
        radius: 18
        border.width: 1
        border.color: MwTheme.pal.border
        // Square top corners: the rows run into it.
        Rectangle {
            width: parent.width
            height: 9
            color: MwTheme.pal.surface
            Rectangle { width: 1; height: parent.height; color: MwTheme.pal.border }
            Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: MwTheme.pal.border }
        }
        T.ScrollBar {
            id: sideways
            objectName: "tableScrollBar"
            visible: DevicesTable.scrolls(foot.inner)
            Accessible.ignored: !visible
            orientation: Qt.Horizontal
            x: 18
            width: parent.width - 36
            height: 10
            anchors.verticalCenter: parent.verticalCenter
            size: foot.inner / foot.tableWidth
            onPositionChanged: foot.shifted(position * foot.tableWidth)
            contentItem: Rectangle {
                implicitHeight: 6
                radius: 3
                color: MwTheme.pal.borderStrong
            }
        }
    }
}
