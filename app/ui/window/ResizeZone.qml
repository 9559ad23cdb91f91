import QtQuick
import Marrowin.Window

// A resize zone of the title bar: takes every press on its area and starts
// a resize from its edge when only the primary button is down.
MouseArea {
    property WindowChrome chrome: null
    property string edge
    acceptedButtons: Qt.AllButtons
    onPressed: (mouse) => {
        if (mouse.buttons === Qt.LeftButton && chrome) chrome.startResize(edge)
    }
}
