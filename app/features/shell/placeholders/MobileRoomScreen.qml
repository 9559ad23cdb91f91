import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui
import Marrowin.Features.Common

// Placeholder until the screen's own issue builds it.
PlaceholderScreen {
    screenName: "MobileRoomScreen"
    property string roomId: RouteView.arguments.roomId || ""
    screenArguments: ({roomId: roomId})
}
