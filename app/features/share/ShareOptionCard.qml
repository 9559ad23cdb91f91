import QtQuick
import Marrowin.Ui

// An option card whose border turns cyan while its part is chosen.
Rectangle {
    id: card
    property bool selected: false
    default property alias content: inner.data

    implicitHeight: inner.implicitHeight + 32
    radius: 16
    color: MwTheme.pal.surface
    border.width: 1
    border.color: selected ? MwTheme.pal.cyan : MwTheme.pal.border
    Behavior on border.color { enabled: Motion.animationsAllowed; ColorAnimation { duration: 150 } }

    Column {
        id: inner
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10
    }
}
