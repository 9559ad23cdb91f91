import QtQuick
import Marrowin.Ui

// The four-colour G of the Google sign-in buttons.
Image {
    property real size: 18
    width: size
    height: size
    sourceSize.width: size * 2
    sourceSize.height: size * 2
    source: LogoArt.googleMark
    smooth: true
    Accessible.ignored: true
}
