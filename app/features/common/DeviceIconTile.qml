import QtQuick
import Marrowin.Ui

// A device kind's icon on an inset square. Callers use box/radius/iconSize
// 56/16/26, 44/12/20 and 36/10/18.
Rectangle {
    id: tile
    // The kind's wire name ("laptop"); DeviceFacts.kind.
    property string kind
    property real box: 44
    property real iconSize: 20

    width: box
    height: box
    radius: 12
    color: MwTheme.pal.surfaceInset
    MwIcon {
        anchors.centerIn: parent
        icon: MwFormat.deviceIcon(tile.kind)
        size: tile.iconSize
        color: MwTheme.pal.cyanText
    }
}
