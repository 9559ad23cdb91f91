import QtQuick
import Marrowin.Ui

// Shown until the saved session has been restored, whatever the outcome.
Rectangle {
    objectName: "splash"
    color: MwTheme.pal.bg

    PruvelLogo {
        anchors.centerIn: parent
        size: 72
        variant: "hero"
        animate: true
    }
}
