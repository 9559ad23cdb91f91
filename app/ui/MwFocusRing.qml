import QtQuick
import Marrowin.Ui

// The keyboard focus ring drawn around a control's box: place it as a
// sibling behind (or above) the box with `target` set to the box.
Rectangle {
    id: ring
    property Item target
    property int states: 0  // a pressable's interactionStates
    readonly property var drawing: MwKit.focusRing(states)
    // A rounded box gets a ring with the same corners.
    readonly property Rectangle roundedTarget: target as Rectangle

    visible: drawing.visible && target !== null
    x: target ? target.x - drawing.spread : 0
    y: target ? target.y - drawing.spread : 0
    width: target ? target.width + 2 * drawing.spread : 0
    height: target ? target.height + 2 * drawing.spread : 0
    radius: roundedTarget ? roundedTarget.radius + drawing.spread : drawing.spread
    color: "transparent"
    border.width: drawing.spread
    border.color: drawing.color
}
