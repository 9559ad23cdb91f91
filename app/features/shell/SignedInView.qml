import QtQuick
import QtQuick.Window
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Navigation
import Marrowin.Ui

// One session's signed-in view: the desktop shell from 900 px of width on,
// the phone shell below. The root builds a new one for every new store.
Item {
    id: root
    objectName: "signedIn"
    property PruvelStore store
    property ShellHub hub
    readonly property alias model: signedIn
    readonly property Item shell: shellLoader.item as Item

    SignedInViewModel {
        id: signedIn
        width: root.width
        store: root.store
    }

    // A change of layout builds the other shell afresh. Each shell is
    // loaded by its file when first needed, so the one never shown (with
    // every screen it declares) is never compiled or kept in memory; until
    // the view has a width, neither is.
    Loader {
        id: shellLoader
        anchors.fill: parent
        readonly property string key: signedIn.shellKey
        onKeyChanged: shellLoader.load()
        Component.onCompleted: shellLoader.load()
        function load() {
            if (shellLoader.key === "") {
                shellLoader.setSource("", {})
                return
            }
            // A shell that makes way for the other one while it holds the
            // keyboard hands it on to the new shell's content, not to the
            // window's start or the sidebar.
            var old = shellLoader.item as Item
            var focused = old ? root.Window.activeFocusItem : null
            // Held by this view (the old shell, or this loader, where the
            // focus falls when a dialog closes over a screen that went) or by
            // a scope around it; not by a dialog above.
            var held = focused === null
            for (var at = focused; at && !held; at = at.parent)
                held = at === root
            for (var up = root.parent; up && !held; up = up.parent)
                held = up === focused
            // Under a dialog, the control that opened it goes with the old
            // shell: its counterpart in the new one gets the focus back.
            var opener = old && !held ? MwKit.keptFocusName(shellLoader) : ""
            shellLoader.setSource(shellLoader.key === "desktop" ? "DesktopShell.qml"
                                                                : "MobileShell.qml",
                                  { hub: root.hub, place: signedIn.place })
            if (old && !held) {
                var under = shellLoader.item as DesktopShell
                if (under) under.focusOnReturn(opener)
                var phoneUnder = shellLoader.item as MobileShell
                if (phoneUnder) phoneUnder.focusOnReturn(opener)
            }
            if (!old || !held) return
            var desktop = shellLoader.item as DesktopShell
            if (desktop) desktop.focusStart()
            var phone = shellLoader.item as MobileShell
            if (phone) phone.focusStart()
        }
    }
}
