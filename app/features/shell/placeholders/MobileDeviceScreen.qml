import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui
import Marrowin.Features.Common

// Placeholder until the screen's own issue builds it.
PlaceholderScreen {
    screenName: "MobileDeviceScreen"
    property string deviceId: RouteView.arguments.deviceId || ""
    screenArguments: ({deviceId: deviceId})
}
