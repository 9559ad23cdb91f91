import QtQuick
import Marrowin.Ui

// A child with a dashed rounded outline drawn over the whole box. The box
// takes its child's size unless sized from outside.
Item {
    id: box
    default property alias content: holder.data
    property color color: MwTheme.pal.borderStrong
    property real radius: 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    DashedOutline {
        objectName: "dashedOutline"
        anchors.fill: parent
        color: box.color
        radius: box.radius
    }
}
