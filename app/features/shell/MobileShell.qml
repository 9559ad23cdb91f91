import QtQuick
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Settings
import Marrowin.Features.Friends
import Marrowin.Features.Home
import Marrowin.Features.Gaming

// The narrow signed-in layout: four tabs kept alive, the tab bar below.
Rectangle {
    id: root
    objectName: "mobileShell"
    property ShellHub hub
    property RouteStack navigator
    // The bottom system inset (home-indicator area).
    property real bottomInset: 0
    readonly property alias model: shell

    color: shell.gamingTab ? MwTheme.pal.gamingBg : MwTheme.pal.bg

    MobileShellModel {
        id: shell
        navigator: root.navigator
    }
    Component.onCompleted: if (hub) hub.attach(shell)
    Component.onDestruction: if (hub) hub.detach(shell)

    // Every tab stays built; only the current one shows. The tabs end at the
    // tab bar: what a tab scrolls past its bottom is cut there, not drawn
    // under the bar.
    Item {
        id: tabs
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: tabBar.top
        clip: true
        MobileHomeScreen { objectName: "tab0"; anchors.fill: parent; visible: shell.tab === 0 }
        FriendsScreen { objectName: "tab1"; anchors.fill: parent; desktop: false; visible: shell.tab === 1 }
        MobileGamingTab { objectName: "tab2"; anchors.fill: parent; visible: shell.tab === 2 }
        SettingsScreen { objectName: "tab3"; anchors.fill: parent; desktop: false; visible: shell.tab === 3 }
    }

    MobileTabBar {
        id: tabBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: shell
        bottomInset: root.bottomInset
    }
}
