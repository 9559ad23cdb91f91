pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui

// A horizontal dashed stroke as thick as the box is high, in the pattern of
// DashedBorder's outline: 4 px dashes every 7 px from the start, the last one
// cut at the box's end.
Item {
    id: line
    property color color: MwTheme.pal.borderStrong
    property real dash: 4
    property real gap: 3

    implicitWidth: 18
    implicitHeight: 2
    clip: true
    Repeater {
        model: Math.max(0, Math.ceil(line.width / (line.dash + line.gap)))
        Rectangle {
            required property int index
            x: index * (line.dash + line.gap)
            width: Math.min(line.dash, line.width - x)
            height: line.height
            color: line.color
        }
    }
}
