import QtQuick
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Settings
import Marrowin.Features.Devices
import Marrowin.Features.Dns
import Marrowin.Features.Exit
import Marrowin.Features.Friends
import Marrowin.Features.Share
import Marrowin.Features.Shares
import Marrowin.Features.Gaming

// Components here are created by Loaders (or by another file) and read ids
// of this file. Qt 6.4's qmllint calls every such read unqualified unless the
// file binds its components, and Qt 6.4 refuses to create a bound component
// in the context a Loader makes for it, so the check is off for this file.
// qmllint disable unqualified

// The wide signed-in layout: the collapsible sidebar at the start edge and
// the current destination's screen beside it.
Rectangle {
    id: root
    objectName: "desktopShell"
    property ShellHub hub
    property RouteStack navigator
    readonly property alias model: shell
    readonly property Item content: contentLoader.item as Item

    color: MwTheme.pal.bg

    DesktopShellModel {
        id: shell
        sidebar: sidebar.model
        navigator: root.navigator
    }
    Component.onCompleted: if (hub) hub.attach(shell)
    Component.onDestruction: if (hub) hub.detach(shell)

    Sidebar {
        id: sidebar
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        destination: shell.destination
        onNavigate: dest => shell.go(dest)
        onNotificationsRequested: shell.openNotifications()
    }

    // The screen stands under its destination's key: a new key discards the
    // previous screen's state, the same key keeps it.
    FocusScope {
        id: contentArea
        objectName: "shellContent"
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        property string key: shell.contentKey
        onKeyChanged: {
            contentLoader.active = false
            contentLoader.active = true
        }

        Loader {
            id: contentLoader
            anchors.fill: parent
            focus: true
            sourceComponent: {
                switch (shell.contentScreen) {
                case "DesktopDevicesScreen": return devicesScreen
                case "DesktopShareScreen": return shareScreen
                case "FriendsScreen": return friendsScreen
                case "SharesScreen": return sharesScreen
                case "DesktopExitScreen": return exitScreen
                case "DesktopGamingScreen": return gamingScreen
                case "DnsScreen": return dnsScreen
                default: return settingsScreen
                }
            }
        }
    }

    Component {
        id: devicesScreen
        DesktopDevicesScreen {
            selectedId: shell.selectedId
            onSelect: deviceId => shell.select(deviceId)
        }
    }
    Component {
        id: shareScreen
        DesktopShareScreen {
            deviceId: shell.shareDeviceId
            friendId: shell.shareFriendId
            onDone: shell.closeShareFlow()
        }
    }
    Component { id: friendsScreen; FriendsScreen { desktop: true } }
    Component { id: sharesScreen; SharesScreen { desktop: true } }
    Component { id: exitScreen; DesktopExitScreen {} }
    Component { id: gamingScreen; DesktopGamingScreen {} }
    Component { id: dnsScreen; DnsScreen { desktop: true } }
    Component { id: settingsScreen; SettingsScreen { desktop: true } }
}
