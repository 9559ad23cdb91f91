import QtQuick
import Marrowin.Ui

// The four-colour G of the Google sign-in buttons.
Image {
    property real size: 18
    width: size
    height: size
    sourceSize: Qt.size(size * 2, size * 2)
    source: LogoArt.googleMark
    smooth: true
    Accessible.ignored: true
}
