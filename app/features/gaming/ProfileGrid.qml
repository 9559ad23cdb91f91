pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Core
import Marrowin.Features.Gaming

// The game profile tiles in equal columns of at least `minTile` px; the last
// row keeps the same tile width.
Item {
    id: root
    property KeyedListModel profiles
    property real minTile: 190
    property real gap: 12
    readonly property int columns: GamingViews.gridColumns(width, minTile, gap)
    readonly property real tileWidth: (width - (columns - 1) * gap) / columns
    signal apply(string profileId)

    implicitHeight: grid.implicitHeight
    Grid {
        id: grid
        width: parent.width
        columns: root.columns
        columnSpacing: root.gap
        rowSpacing: root.gap
        Repeater {
            model: root.profiles
            GameProfileTile {
                id: tile
                objectName: "profileTile_" + tile.key
                width: root.tileWidth
                onTapped: root.apply(tile.key)
            }
        }
    }
}
