import QtQuick
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Navigation
import Marrowin.Ui
import Marrowin.Window

// The top of the view tree: theme and language for everything below, and
// the splash, the sign-in screen or the signed-in shell chosen from the
// controller.
Item {
    id: app
    objectName: "marrowinApp"
    property AppController controller
    readonly property alias model: root

    LayoutMirroring.enabled: root.rtl
    LayoutMirroring.childrenInherit: true

    MarrowinAppModel {
        id: root
        controller: app.controller
    }

    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.bg
    }

    // Routes stand inside the frame, so dialogs never cover the title bar.
    WindowFrame {
        id: frameContent
        objectName: "frameContent"
        anchors.fill: parent
        chrome: root.chrome

        RouteHost {
            id: routeHost
            anchors.fill: parent
            home: homeComponent
        }
        FeedbackHost {
            anchors.fill: parent
        }
    }

    // Created by another object in a context of its own, where the linter
    // of Qt 6.4 cannot see the ids of this file.
    // qmllint disable unqualified compiler
    Component {
        id: homeComponent
        RootHome {
            model: root
        }
    }
    // qmllint enable unqualified compiler

    // The palette switches at once; the old page colour fades out over it.
    Rectangle {
        id: themeFade
        anchors.fill: parent
        opacity: 0
        visible: opacity > 0
        property bool lastDark
        property color lastBg
        Component.onCompleted: {
            lastDark = MwTheme.dark
            lastBg = MwTheme.pal.bg
        }
        Connections {
            target: MwTheme
            function onChanged() {
                if (MwTheme.dark === themeFade.lastDark) return
                themeFade.color = themeFade.lastBg
                themeFade.lastDark = MwTheme.dark
                themeFade.lastBg = MwTheme.pal.bg
                if (!Motion.animationsAllowed) return
                themeFade.opacity = 1
                fadeOut.restart()
            }
        }
        NumberAnimation {
            id: fadeOut
            target: themeFade
            property: "opacity"
            to: 0
            duration: root.themeChangeMs
        }
    }
}
