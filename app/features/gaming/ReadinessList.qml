pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core

// The readiness checks, one line each with a dot coloured by its state.
Column {
    id: root
    property KeyedListModel checks
    spacing: 8

    Repeater {
        model: root.checks
        Row {
            id: line
            required property int dot
            required property string text
            required property string before
            required property string mono
            required property string after
            required property bool port
            required property var notes
            width: root.width
            spacing: 10
            Rectangle {
                y: 7
                width: 8
                height: 8
                radius: 4
                color: MwTheme.toneText(MwTheme.pal, line.dot)
            }
            Column {
                id: lineText
                width: line.width - 18
                spacing: 2
                MwText {
                    visible: !line.port
                    width: parent.width
                    text: line.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.body(14)
                    color: MwTheme.pal.text
                    wrapMode: Text.Wrap
                }
                // As wide as the line, so a mirrored page starts it at the
                // dot's side.
                Row {
                    objectName: "portLine"
                    visible: line.port
                    width: parent.width
                    MwText {
                        text: line.before
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(14)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        text: line.mono
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.mono(13, 700)
                        color: MwTheme.pal.text
                    }
                    MwText {
                        text: line.after
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(14)
                        color: MwTheme.pal.text
                    }
                }
                Repeater {
                    model: line.notes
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
