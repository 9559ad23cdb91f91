import QtQuick
import Marrowin.Core
import Marrowin.Features.Shell

// The navigator's first route: the splash until the saved session is
// restored, then the sign-in screen or the signed-in view of the session.
Item {
    id: home
    objectName: "rootHome"
    property MarrowinAppModel model

    Loader {
        anchors.fill: parent
        source: home.model.screenSource
    }
    // Keyed by the session's store: a new session builds a new view. The
    // property notifies only when another store takes the place.
    property PruvelStore sessionKey: home.model.sessionStore
    Repeater {
        model: home.sessionKey ? [home.sessionKey] : []
        // Created by another object in a context of its own, where the linter
        // of Qt 6.4 cannot see the ids of this file.
        // qmllint disable unqualified compiler
        delegate: SignedInView {
            required property var modelData
            width: home.width
            height: home.height
            store: modelData
            hub: home.model.hub
        }
        // qmllint enable unqualified compiler
    }
}
