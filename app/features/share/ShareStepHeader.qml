import QtQuick
import Marrowin.Ui

// A step's number badge, its title and an optional muted hint.
Flow {
    id: root
    property int number: 1
    property string title
    property string hint
    spacing: 10

    StepBadge { number: root.number }
    MwText {
        text: root.title
        textFormat: Text.PlainText
        font: MwTheme.body(15, 700)
        color: MwTheme.pal.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    MwText {
        visible: root.hint.length > 0
        text: root.hint
        textFormat: Text.PlainText
        font: MwTheme.body(13)
        color: MwTheme.pal.textMuted
    }
}
