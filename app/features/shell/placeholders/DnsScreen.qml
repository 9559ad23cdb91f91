import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui
import Marrowin.Features.Common

// Placeholder until the screen's own issue builds it.
PlaceholderScreen {
    screenName: "DnsScreen"
    // Pushed on the phone, it finds its flag in the route.
    property bool desktop: RouteView.arguments.desktop === true
    screenArguments: ({desktop: desktop})
}
