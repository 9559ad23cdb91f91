import QtQuick
import Marrowin.Window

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
            // The Loader creates the bar in a context of its own; Qt 6.4's qmllint cannot
            // see that it reads this file's ids from there.
            // qmllint disable unqualified compiler
            sourceComponent: WindowTitleBar { chrome: frame.chrome }
            // qmllint enable unqualified compiler
        }
    }

    Item {
        id: body
        objectName: "windowContent"
        anchors { left: parent.left; right: parent.right; top: barBox.bottom; bottom: parent.bottom }
    }
}
