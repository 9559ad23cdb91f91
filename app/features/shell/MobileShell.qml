import QtQuick
import Marrowin.Features.Shell
import Marrowin.Navigation
import Marrowin.Ui

// The narrow signed-in layout: four tabs kept alive, the tab bar below.
Rectangle {
    id: root
    objectName: "mobileShell"
    property ShellHub hub
    // The bottom system inset (home-indicator area).
    property real bottomInset: 0
    // Where it opens: the place the desktop shell left (a ShellPlace), or null.
    property var place: null
    readonly property alias model: shell

    color: shell.gamingTab ? MwTheme.pal.gamingBg : MwTheme.pal.bg

    MobileShellModel {
        id: shell
        place: root.place
    }

    // The keyboard goes on to the tab shown.
    function focusStart() {
        for (var i = 0; i < tabScreens.count; ++i) {
            var tab = tabScreens.itemAt(i) as Loader
            var screen = tab ? tab.item as Item : null
            if (tab && tab.visible && screen && !MwKit.focusFirstStop(screen))
                screen.forceActiveFocus()
        }
    }
    // Built under an open dialog: the keyboard comes back, once it closes,
    // to the counterpart of the control that opened it (`name`) on the tab
    // shown, else to its first control.
    function focusOnReturn(name: string) {
        for (var i = 0; i < tabScreens.count; ++i) {
            var tab = tabScreens.itemAt(i) as Loader
            var screen = tab ? tab.item as Item : null
            if (tab && tab.visible && screen && !MwKit.keepFocusFor(screen, name))
                screen.focus = true
        }
    }
    Component.onCompleted: if (hub) hub.attach(shell)
    Component.onDestruction: {
        if (hub) hub.detach(shell)
        Feedback.snackLift = 0
    }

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
        // A tab's Loader reads the shell by id; qmllint of Qt 6.4 cannot see
        // that a delegate runs in this file's context.
        // qmllint disable unqualified compiler
        Repeater {
            id: tabScreens
            model: shell.tabScreens
            delegate: Loader {
                required property int tab
                required property url view
                required property var viewArguments
                objectName: "tab" + tab
                anchors.fill: parent
                visible: shell.tab === tab
                Component.onCompleted: setSource(view, viewArguments)
            }
        }
        // qmllint enable unqualified compiler
    }

    // The snack floats above the tab bar while the shell shows.
    Binding {
        target: Feedback
        property: "snackLift"
        value: tabBar.height
        when: root.visible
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
