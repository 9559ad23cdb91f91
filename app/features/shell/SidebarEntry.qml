import QtQuick
import Marrowin.Ui

// What the sidebar's row and the rail's button share, for a row of
// SidebarModel's entries: the tint of its area, its ring and its box, which
// the hover, the press and the current page colour. The content goes over
// the box.
MwPressable {
    id: root
    required property int dest
    required property string icon
    required property string label
    required property bool active
    required property bool gaming
    readonly property color tint: gaming ? MwTheme.pal.violet : MwTheme.pal.cyan
    readonly property color ink: active ? (gaming ? MwTheme.pal.violetText : MwTheme.pal.cyanText)
                                        : MwTheme.pal.textSoft
    property real boxRadius: 10
    // Light enough that the inks on it keep 4.5:1.
    property real activeAlpha: 0.10
    property real boxWidth: 200
    property real boxHeight: 40
    default property alias content: holder.data

    button: true
    semanticsLabel: label
    selected: active
    excludeSemantics: true

    Item {
        id: holder
        implicitWidth: root.boxWidth
        implicitHeight: root.boxHeight

        MwFocusRing { target: box; states: root.interactionStates }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: root.boxRadius
            color: root.active ? MwTheme.alpha(root.tint, root.activeAlpha)
                               : (root.hovered || root.pressed
                                  ? MwKit.stateColor(MwTheme.pal, MwTheme.pal.chrome, root.interactionStates)
                                  : "transparent")
        }
    }
}
