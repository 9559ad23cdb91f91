import QtQuick
import Marrowin.Ui

// The keyboard focus ring drawn around a control's box: place it as a
// sibling behind (or above) the box with `target` set to the box.
Rectangle {
    id: ring
    property Item target
    property int states: 0  // a pressable's interactionStates
    readonly property var ring: MwKit.focusRing(states)

    visible: ring.visible && target !== null
    x: target ? target.x - ring.spread : 0
    y: target ? target.y - ring.spread : 0
    width: target ? target.width + 2 * ring.spread : 0
    height: target ? target.height + 2 * ring.spread : 0
    radius: target && target.radius !== undefined ? target.radius + ring.spread : ring.spread
    color: "transparent"
    border.width: ring.spread
    border.color: ring.color
}
