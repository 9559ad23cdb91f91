pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Gaming

// The readiness checks, one line each with a dot coloured by its state.
Column {
    id: root
    property var checks: []
    spacing: 8

    Repeater {
        model: root.checks
        Row {
            id: line
            required property var modelData
            width: root.width
            spacing: 10
            Rectangle {
                y: 7
                width: 8
                height: 8
                radius: 4
                color: GamingViews.toneColor(MwTheme.pal, line.modelData.dot)
            }
            Column {
                id: lineText
                width: line.width - 18
                spacing: 2
                MwText {
                    visible: !line.modelData.port
                    width: parent.width
                    text: line.modelData.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(14)
                    color: MwTheme.pal.text
                    wrapMode: Text.Wrap
                }
                Row {
                    visible: line.modelData.port
                    MwText {
                        text: line.modelData.before
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(14)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        text: line.modelData.mono
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.mono(13, 700)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        text: line.modelData.after
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(14)
                        color: MwTheme.pal.text
                    }
                }
                Repeater {
                    model: line.modelData.notes
                    MwText {
                        required property string modelData
                        // Not `parent`: a repeated note has none while it is made.
                        width: lineText.width
                        text: modelData
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(12)
                        color: MwTheme.pal.textMuted
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
