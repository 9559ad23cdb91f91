import QtQuick
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Ui
import Marrowin.Features.Common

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
    // previous screen's state, the same key keeps it. Each screen's file is
    // loaded when its destination first shows: naming every screen's type
    // here compiled all of them, with everything they use, at start and
    // kept them in memory.
    FocusScope {
        id: contentArea
        objectName: "shellContent"
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        readonly property string key: shell.contentKey
        // Every screen has keys of its own, so a new key is all that loads.
        onKeyChanged: contentLoader.load()

        Loader {
            id: contentLoader
            anchors.fill: parent
            focus: true
            // The screen the item is, which the model may already have left.
            property string screen
            Component.onCompleted: load()
            function load() {
                const area = {
                    "DesktopDevicesScreen": "Devices",
                    "DesktopShareScreen": "Share",
                    "FriendsScreen": "Friends",
                    "SharesScreen": "Shares",
                    "DesktopExitScreen": "Exit",
                    "DesktopGamingScreen": "Gaming",
                    "DnsScreen": "Dns"
                }[shell.contentScreen]
                const file = area ? area + "/" + shell.contentScreen : "Settings/SettingsScreen"
                contentLoader.setSource("", {})
                contentLoader.screen = shell.contentScreen
                contentLoader.setSource("qrc:/qt/qml/Marrowin/Features/" + file + ".qml",
                                        shell.contentArguments)
            }
        }
    }

    // What changes while a screen stays: the devices page's selection, the
    // share flow's friend.
    Binding {
        target: contentLoader.item
        property: "selectedId"
        value: shell.selectedId
        when: contentLoader.screen === "DesktopDevicesScreen" && contentLoader.item !== null
    }
    Binding {
        target: contentLoader.item
        property: "friendId"
        value: shell.shareFriendId
        when: contentLoader.screen === "DesktopShareScreen" && contentLoader.item !== null
    }
    Connections {
        target: contentLoader.item
        ignoreUnknownSignals: true
        function onSelect(deviceId) {
            if (contentLoader.screen === "DesktopDevicesScreen") shell.select(deviceId)
        }
        function onDone() {
            if (contentLoader.screen === "DesktopShareScreen") shell.closeShareFlow()
        }
    }
}
