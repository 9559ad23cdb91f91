import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// Placeholder until the screen's own issue builds it.
PlaceholderScreen {
    screenName: "FriendsScreen"
    property bool desktop: false
    screenArguments: ({desktop: desktop})
}
