import QtQuick
import Marrowin.Features.Shell
import Marrowin.Core
import Marrowin.Ui

// The top of the view tree: theme and language for everything below, and
// the splash, the sign-in screen or the signed-in shell chosen from the
// controller.
Item {
    id: app
    objectName: "marrowinApp"
    property AppController controller
    property RouteStack navigator
    readonly property alias model: root
    readonly property Item home: homeLoader.item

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

    Loader {
        id: homeLoader
        anchors.fill: parent
        sourceComponent: root.screen === MarrowinAppModel.Splash ? splash
                       : root.screen === MarrowinAppModel.SignIn ? signIn : null
    }
    // Keyed by the session's store: a new session builds a new view. The
    // property notifies only when another store takes the place.
    property PruvelStore sessionKey: root.sessionStore
    Repeater {
        model: app.sessionKey ? [app.sessionKey] : []
        delegate: SignedInView {
            required property var modelData
            width: app.width
            height: app.height
            store: modelData
            navigator: app.navigator
        }
    }

    Component {
        id: splash
        SplashScreen {}
    }
    Component {
        id: signIn
        LoginScreen {}
    }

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
