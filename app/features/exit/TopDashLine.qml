pragma ComponentBehavior: Bound
import QtQuick

// A 1 px line of 4 px dashes every 7 px from the left edge, along the top.
Item {
    id: line
    property color color

    height: 1
    Repeater {
        model: Math.max(0, Math.ceil(line.width / 7))
        Rectangle {
            required property int index
            x: index * 7
            y: 0
            width: Math.min(4, line.width - x)
            height: 1
            color: line.color
        }
    }
}
