import QtQuick
import Marrowin.Ui

// The bar at the bottom of a phone page, with an optional line along its top.
Rectangle {
    id: bar
    default property alias content: inner.data
    property bool topBorder: false
    property color background: MwTheme.pal.bg

    implicitHeight: inner.childrenRect.height + 24
    color: background

    Rectangle {
        visible: bar.topBorder
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: MwTheme.pal.divider
    }
    Item {
        id: inner
        x: 16
        y: 12
        width: parent.width - 32
        height: parent.height - 24
    }
}
