import QtQuick
import Marrowin.Ui

// The keyboard focus ring drawn around a control's box: place it as a
// sibling behind (or above) the box with `target` set to the box.
Rectangle {
    id: ring
    property Item target
    property int states: 0  // a pressable's interactionStates
    readonly property var spec: MwKit.focusRing(states)

    visible: spec.visible && target !== null
    x: target ? target.x - spec.spread : 0
    y: target ? target.y - spec.spread : 0
    width: target ? target.width + 2 * spec.spread : 0
    height: target ? target.height + 2 * spec.spread : 0
    radius: target && target.radius !== undefined ? target.radius + spec.spread : spec.spread
    color: "transparent"
    border.width: spec.spread
    border.color: spec.color
}
