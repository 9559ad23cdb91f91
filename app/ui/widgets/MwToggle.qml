import QtQuick
import Marrowin.Ui

// A switch. `interactive: false` (no change handler) takes no taps or keys.
MwPressable {
    id: root
    property bool value: false
    property bool large: false
    signal toggledTo(bool value)

    toggle: true
    toggled: value
    // A switch that cannot act looks it, as a button without an action does.
    opacity: MwKit.buttonOpacity(interactive, false)
    Behavior on opacity { enabled: Motion.animationsAllowed; NumberAnimation { duration: 120 } }
    minimumWidth: 44
    minimumHeight: 44
    onTapped: root.toggledTo(!root.value)

    MwToggleVisual {
        value: root.value
        large: root.large
        states: root.interactionStates
    }
}
