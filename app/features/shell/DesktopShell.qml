import QtQuick
import Marrowin.Features.Shell
import Marrowin.Navigation
import Marrowin.Ui

// The wide signed-in layout: the collapsible sidebar at the start edge and
// the current destination's screen beside it.
Rectangle {
    id: root
    objectName: "desktopShell"
    property ShellHub hub
    // Where it opens: the place the phone shell left (a ShellPlace), or null.
    property var place: null
    readonly property alias model: shell
    readonly property Item content: contentLoader.item as Item

    color: MwTheme.pal.bg

    DesktopShellModel {
        id: shell
        sidebar: sidebar.model
        place: root.place
    }

    // The keyboard goes on to the screen, never the sidebar's fold button.
    function focusStart() {
        const screen = contentLoader.item as Item
        if (screen && !MwKit.focusFirstStop(screen)) screen.forceActiveFocus()
    }
    // Built under an open dialog: the keyboard comes back, once it closes,
    // to the counterpart of the control that opened it (`name`), else to
    // the screen's first control.
    function focusOnReturn(name: string) {
        const screen = contentLoader.item as Item
        if (screen && !MwKit.keepFocusFor(screen, name)) screen.focus = true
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
            property int screen: -1
            property string shownKey
            // Per screen key, the control that had the keyboard when the
            // screen made way for another (Share, for its flow): it gets
            // the focus back when that screen returns.
            property var openers: ({})
            Component.onCompleted: load()
            function load() {
                // A screen left while the focus was inside it hands the focus
                // on to the one in its place, which would else leave it at
                // the window's start. The ring shows only after keyboard use.
                const focused = contentArea.activeFocus ? root.Window.activeFocusItem : null
                const openers = contentLoader.openers
                if (focused && contentLoader.shownKey !== "")
                    openers[contentLoader.shownKey] = focused.objectName
                const back = openers[contentArea.key] ?? ""
                openers[contentArea.key] = ""
                contentLoader.setSource("", {})
                contentLoader.screen = shell.contentScreen
                contentLoader.shownKey = contentArea.key
                contentLoader.setSource(shell.contentSource, shell.contentArguments)
                const screen = contentLoader.item as Item
                if (focused && screen && !MwKit.focusNamed(screen, back)
                        && !MwKit.focusFirstStop(screen))
                    screen.forceActiveFocus()
            }
        }
    }

    // What changes while a screen stays: the devices page's selection, the
    // share flow's friend.
    Binding {
        target: contentLoader.item
        property: "selectedId"
        value: shell.selectedId
        when: contentLoader.screen === ScreenType.DesktopDevices && contentLoader.item !== null
    }
    Binding {
        target: contentLoader.item
        property: "friendId"
        value: shell.shareFriendId
        when: contentLoader.screen === ScreenType.DesktopShare && contentLoader.item !== null
    }
    Connections {
        target: contentLoader.item
        ignoreUnknownSignals: true
        function onSelect(deviceId: string) {
            if (contentLoader.screen === ScreenType.DesktopDevices) shell.select(deviceId)
        }
        function onDone() {
            if (contentLoader.screen === ScreenType.DesktopShare) shell.closeShareFlow()
        }
    }
}
