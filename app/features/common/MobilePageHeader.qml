import QtQuick
import Marrowin.Ui
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Common

// The header of a phone page pushed above the tabs: the back button, the
// title (or the name of the page the user came from) and, at the end, the
// action given as the header's children.
Item {
    id: header
    default property alias action: actionSlot.data
    property string title: ""
    property string backLabel: ""
    property color backLabelColor: MwTheme.pal.textMuted

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.top: parent.top
    anchors.margins: 8
    height: 48
    MwIconButton {
        id: back
        objectName: "backButton"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevronLeft"
        label: CommonViewsTexts.shellBack
        onTapped: header.RouteView.close()
    }
    MwText {
        anchors.left: back.right
        anchors.leftMargin: 4
        anchors.right: actionSlot.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignLeft
        text: header.title !== "" ? header.title : header.backLabel
        textFormat: Text.PlainText
        font: header.title !== "" ? MwTheme.displayIn(MwTheme.rtl, 18, 700) : MwTheme.body(14, 500)
        color: header.title !== "" ? MwTheme.pal.text : header.backLabelColor
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: header.title !== "" ? Accessible.Heading : Accessible.StaticText
    }
    Item {
        id: actionSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
