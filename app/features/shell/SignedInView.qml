import QtQuick
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Navigation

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
            shellLoader.setSource(shellLoader.key === "desktop" ? "DesktopShell.qml"
                                                                : "MobileShell.qml",
                                  { hub: root.hub })
        }
    }
}
