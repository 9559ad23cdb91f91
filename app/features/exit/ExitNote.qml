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
        y: 2
        size: 16
        icon: note.icon
        color: note.color
    }
    Text {
        id: noteText
        x: 26
        width: note.width - 26
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: MwTheme.body(13)
        color: MwTheme.pal.textSoft
        text: note.text
    }
}
