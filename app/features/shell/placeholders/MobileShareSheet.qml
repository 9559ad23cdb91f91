import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui
import Marrowin.Features.Common

// Placeholder until the screen's own issue builds it.
PlaceholderScreen {
    implicitHeight: 320
    screenName: "MobileShareSheet"
    property string deviceId: RouteView.arguments.deviceId || ""
    property var friendId: RouteView.arguments.friendId === undefined ? null : RouteView.arguments.friendId
    screenArguments: ({deviceId: deviceId, friendId: friendId})
}
