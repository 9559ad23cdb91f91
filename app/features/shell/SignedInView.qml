import QtQuick
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Ui
import Marrowin.Features.Common

// One session's signed-in view: the desktop shell from 900 px of width on,
// the phone shell below. The root builds a new one for every new store.
Item {
    id: root
    objectName: "signedIn"
    property PruvelStore store
    property RouteStack navigator
    property ShellHub hub
    readonly property alias model: signedIn
    readonly property Item shell: shellLoader.item

    SignedInModel {
        id: signedIn
        width: root.width
        store: root.store
        navigator: root.navigator
    }

    Loader {
        id: shellLoader
        anchors.fill: parent
        // A change of layout builds the other shell afresh.
        sourceComponent: signedIn.wide ? desktop : mobile
    }
    Component {
        id: desktop
        DesktopShell {
            hub: root.hub
            navigator: root.navigator
        }
    }
    Component {
        id: mobile
        MobileShell {
            hub: root.hub
            navigator: root.navigator
        }
    }
}
