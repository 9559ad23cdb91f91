import QtQuick
import Marrowin.Ui

// Children in rows of two, each half of the width left after the gap; a last
// odd child keeps half the width.
Grid {
    id: grid
    property real gap: 10
    columns: 2
    columnSpacing: gap
    rowSpacing: gap
    onWidthChanged: fit()
    onChildrenChanged: fit()
    function fit(): void { MwKit.fitWidth(grid, Math.max(0, (width - gap) / 2)) }
}
