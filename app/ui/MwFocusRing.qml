import QtQuick
import Marrowin.Ui

// The keyboard focus ring round a control's box: place it inside the
// control with `target` set to the box. While its control has the focus the
// window's focus ring layer draws the ring, above everything, so no clip or
// neighbour cuts it (`drawnAbove`); a drawing shown on its own (the kit's
// visuals in a given state) draws it here.
Rectangle {
    id: ring
    property Item target
    property int states: 0  // a pressable's interactionStates
    // Drawn inside the box rather than round it: for a box that touches
    // its neighbours (a segment beside the chosen one), whose fill would
    // hide a ring standing over them.
    property bool inset: false
    // Set by the window's focus ring layer while it draws this ring.
    property bool drawnAbove: false
    // A rounded box gets a ring with the same corners; a filled one a ring
    // that stands off it when their colours are close.
    readonly property Rectangle roundedTarget: target as Rectangle
    // The box's edge: its outline where it has one, else its fill. (Qt's
    // Rectangle properties are not final, so the compiler leaves the
    // bindings that read the box's.)
    // qmllint disable compiler
    readonly property color edge: roundedTarget
        ? MwKit.boxEdge(roundedTarget, roundedTarget.color, roundedTarget.border.color,
                        roundedTarget.border.width)
        : "transparent"
    // qmllint enable compiler
    readonly property focusRingLook drawing: MwKit.focusRing(MwTheme.pal, states, edge)
    // What the ring is drawn in once focused, for the layer and for the
    // contrast check of the shots, which reads it while the ring does not
    // show.
    readonly property color focusRingColor: drawing.color
    readonly property real focusRingGap: drawing.gap
    readonly property real focusRingSpread: drawing.spread
    readonly property real reach: inset ? 0 : drawing.gap + drawing.spread

    visible: drawing.visible && target !== null && !drawnAbove
    x: target ? target.x - reach : 0
    y: target ? target.y - reach : 0
    width: target ? target.width + 2 * reach : 0
    height: target ? target.height + 2 * reach : 0
    radius: roundedTarget ? roundedTarget.radius + reach : reach // qmllint disable compiler
    color: "transparent"
    border.width: drawing.spread
    border.color: drawing.color
}
