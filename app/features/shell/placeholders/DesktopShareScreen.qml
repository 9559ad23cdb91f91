import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// Placeholder until the screen's own issue builds it.
PlaceholderScreen {
    screenName: "DesktopShareScreen"
    property string deviceId
    property var friendId: null
    // After a successful send, or back through the breadcrumb.
    signal done()
    screenArguments: ({deviceId: deviceId, friendId: friendId})
}
