import QtQuick
import Marrowin.Ui

// A text link; underlined while hovered.
MwPressable {
    id: root
    property string text
    property color color: MwTheme.pal.textMuted

    button: true
    semanticsLabel: text
    minimumHeight: 44

    MwText {
        text: root.text
        textFormat: Text.PlainText
        font: {
            var f = MwTheme.body(13)
            f.underline = root.hovered
            return f
        }
        color: root.color
        Accessible.ignored: true
    }
}
