import QtQuick
import Marrowin.Ui

// A user's letter avatar: the first letter of `name` on the colour of
// `avatarNumber`.
Item {
    id: avatar
    property string name
    property int avatarNumber
    property real size: 32
    property bool online: false
    property bool highlight: false
    property color borderColor: "transparent"
    property real fontSize: 0

    implicitWidth: size
    implicitHeight: size
    // A picture of the name beside it: nothing of it is read.
    readonly property bool excludeSemantics: true
    Accessible.ignored: true

    Rectangle {
        visible: avatar.highlight
        anchors.centerIn: parent
        width: avatar.size + 8
        height: width
        radius: width / 2
        color: "#22D3EE"
    }
    Rectangle {
        visible: avatar.highlight
        anchors.centerIn: parent
        width: avatar.size + 4
        height: width
        radius: width / 2
        color: MwTheme.pal.surface
    }
    Rectangle {
        objectName: "avatarCircle"
        anchors.fill: parent
        radius: width / 2
        color: Avatars.background(avatar.avatarNumber)
        border.width: avatar.borderColor.a > 0 ? 2 : 0
        border.color: avatar.borderColor
        MwText {
            objectName: "avatarLetter"
            anchors.centerIn: parent
            text: Avatars.letter(avatar.name)
            textFormat: Text.PlainText
            font: MwTheme.body(Avatars.fontSize(avatar.size, avatar.fontSize), 700)
            lineHeightMode: Text.FixedHeight
            lineHeight: MwTheme.lineHeight(font.pixelSize, 1)
            color: Avatars.letterColor(avatar.avatarNumber)
            Accessible.ignored: true
        }
    }
    Rectangle {
        objectName: "avatarOnline"
        visible: avatar.online
        width: 10
        height: 10
        radius: 5
        color: MwTheme.pal.green
        border.width: 2
        border.color: MwTheme.pal.surface
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: -1
        anchors.bottomMargin: -1
    }
}
