import QtQuick
import Marrowin.Ui
import Marrowin.Features.Exit

// A friend using one of the user's exit nodes, with a way to stop it: a row
// of the page's usages, keyed by the share.
Item {
    id: row
    required property string key
    required property string userName
    required property int avatar
    required property string line
    required property string today
    property bool compact: false
    signal stop()

    implicitHeight: Math.max(avatar.height, lines.implicitHeight, stopButton.height)
    MwAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        size: row.compact ? 32 : 36
        name: row.userName
        avatarNumber: row.avatar
    }
    Column {
        id: lines
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: stopButton.left
        anchors.rightMargin: 12
        spacing: 2
        MwText {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            // Built from escaped pieces in C++; the exit name is the bold part.
            textFormat: Text.StyledText
            text: row.line
            font: MwTheme.body(14, 600)
            color: MwTheme.pal.text
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        MwText {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            textFormat: Text.PlainText
            text: row.today
            font: MwTheme.body(12)
            color: MwTheme.pal.textMuted
            elide: Text.ElideRight
        }
    }
    MwButton {
        id: stopButton
        objectName: "usageStop_" + row.key
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        kind: ButtonKind.Danger
        label: ExitTexts.exitStop
        fontSize: 13
        fontWeight: 600
        buttonHeight: 36
        onTapped: row.stop()
    }
}
