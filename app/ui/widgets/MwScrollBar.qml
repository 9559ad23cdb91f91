import QtQuick
import QtQuick.Templates as T
import Marrowin.Ui

// The scroll bar of pages and dialogs: a thin rounded thumb in the strong
// border colour, shown while the content is taller than its view.
T.ScrollBar {
    id: bar
    implicitWidth: MwTheme.scrollBarThickness
    implicitHeight: MwTheme.scrollBarThickness
    minimumSize: 0.1
    policy: size < 1 ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
    visible: policy !== T.ScrollBar.AlwaysOff
    Accessible.ignored: !visible
    contentItem: Rectangle {
        objectName: "thumb"
        implicitWidth: MwTheme.scrollBarThickness
        implicitHeight: MwTheme.scrollBarThickness
        radius: MwTheme.scrollBarRadius
        color: MwTheme.scrollBarThumb
    }
}
