import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// Placeholder until the screen's own issue builds it.
PlaceholderScreen {
    screenName: "DesktopDevicesScreen"
    property var selectedId: null
    // The user picked a device on the mesh card.
    signal select(string deviceId)
    screenArguments: ({selectedId: selectedId})
}
