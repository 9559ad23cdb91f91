import QtQuick
import Marrowin.Ui

// One part of the phone share: title, subtitle and a check at the end.
// Without `enabled` the row does nothing and is dimmed.
MwPressable {
    id: row
    property string title
    property string subtitle
    property bool value: false
    property bool mono: false
    property bool subtitleTappable: false
    signal changedTo(bool value)
    signal subtitleTapped()

    interactive: row.enabledRow
    property bool enabledRow: true
    checkable: true
    checked: row.value
    semanticsLabel: row.title
    minimumHeight: 60
    fillWidth: true
    opacity: row.enabledRow ? 1 : 0.55
    onTapped: row.changedTo(!row.value)

    Rectangle {
        width: row.width
        height: Math.max(60, texts.implicitHeight + 20)
        radius: 14
        color: row.pressed ? MwTheme.alpha(MwTheme.pal.text, 0.06)
               : row.hovered ? MwTheme.alpha(MwTheme.pal.text, 0.03) : "transparent"
        MwFocusRing { target: parent; states: row.interactionStates }
        Column {
            id: texts
            x: 12
            width: parent.width - 56
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                font: MwTheme.body(15, 600)
                color: MwTheme.pal.text
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                font: row.mono ? MwTheme.mono(11) : MwTheme.body(12)
                color: MwTheme.pal.textMuted
                maximumLineCount: row.mono ? 1 : 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                TapHandler {
                    enabled: row.subtitleTappable
                    onTapped: row.subtitleTapped()
                }
            }
        }
        MwCheckVisual {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            checked: row.value
            states: row.interactionStates
        }
    }
}
