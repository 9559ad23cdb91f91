import QtQuick
import Marrowin.Ui
import Marrowin.Features.Gaming

// A friend's room, a row of the friend rooms model: the game's monogram, the
// room name over its owner and player count, and "Join".
Item {
    id: root
    required property string key
    required property string name
    required property string abbr
    required property color bg
    required property color fg
    required property string line
    property bool semiboldName: false
    signal join(string roomId)

    implicitHeight: Math.max(56, column.implicitHeight + 12)
    // Held in a box: the monogram itself never mirrors, its place does.
    Item {
        id: mono
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
    Monogram {
        size: 40
        text: root.abbr
        background: root.bg
        foreground: root.fg
    }
    }
    Column {
        id: column
        anchors.left: mono.right
        anchors.leftMargin: 12
        anchors.right: joinButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        MwText {
            width: parent.width
            text: root.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(14, root.semiboldName ? 600 : 500)
            color: MwTheme.pal.text
            elide: Text.ElideRight
        }
        MwText {
            width: parent.width
            text: root.line
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(12)
            color: MwTheme.pal.textMuted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    MwButton {
        id: joinButton
        objectName: "roomJoin_" + root.key
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        kind: ButtonKind.Gaming
        label: GamingTexts.gamingJoin
        buttonHeight: 34
        fontSize: 13
        fontWeight: 700
        onTapped: root.join(root.key)
    }
}
