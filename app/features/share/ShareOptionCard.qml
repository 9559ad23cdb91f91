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
    Behavior on border.color { ColorAnimation { duration: Motion.animationsAllowed ? 150 : 0 } }

    Column {
        id: inner
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10
    }
}
