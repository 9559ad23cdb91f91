import QtQuick
import Marrowin.Ui

// A centred spinner with room around it, where a page waits for its data.
Item {
    implicitWidth: 28 + 80
    implicitHeight: 28 + 80
    MwSpinner {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        size: 28
        strokeWidth: 2.5
    }
}
