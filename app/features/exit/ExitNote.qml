import QtQuick
import Marrowin.Ui

// One note of the exit page: an icon in its colour beside a muted text.
Item {
    id: note
    property string icon
    property color color: MwTheme.pal.textSoft
    property string text

    implicitHeight: Math.max(noteText.implicitHeight, 18)
    MwIcon {
        id: noteIcon
        anchors.left: parent.left
        y: 2
        size: 16
        icon: note.icon
        color: note.color
    }
    MwText {
        horizontalAlignment: Text.AlignLeft
        id: noteText
        anchors.left: noteIcon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: MwTheme.body(13)
        color: MwTheme.pal.textSoft
        text: note.text
    }
}
