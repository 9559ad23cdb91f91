import QtQuick
import Marrowin.Ui
import Marrowin.Window

// Components here are created by Loaders (or by another file) and read ids
// of this file. Qt 6.4's qmllint calls every such read unqualified unless the
// file binds its components, and Qt 6.4 refuses to create a bound component
// in the context a Loader makes for it, so the check is off for this file.
// qmllint disable unqualified

// The app's window frame: the title bar above the content while the chrome
// is attached to a host (36 high), nothing otherwise. The content (the
// frame's children) fills the rest:
//   WindowFrame { chrome: app.chrome; Navigator { anchors.fill: parent } }
Item {
    id: frame
    property WindowChrome chrome: null
    default property alias content: body.data

    Item {
        id: barBox
        objectName: "titleBarBox"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: frame.chrome && frame.chrome.attached ? TitleBarStyle.barHeight : 0

        Loader {
            anchors.fill: parent
            active: barBox.height > 0
            sourceComponent: WindowTitleBar { chrome: frame.chrome }
        }
    }

    Item {
        id: body
        objectName: "windowContent"
        anchors { left: parent.left; right: parent.right; top: barBox.bottom; bottom: parent.bottom }
    }
}
