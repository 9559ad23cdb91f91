import QtQuick
import Marrowin.Ui

// An option card's check header: the check, the title and a subtitle.
// `toggled(bool)` asks for the opposite of `checked`.
MwPressable {
    id: root
    property string title
    property string subtitle
    property bool subtitleMono: false
    property bool richSubtitle: false
    signal toggledTo(bool value)

    checkable: true
    checked: root.checkedValue
    property bool checkedValue: false
    semanticsLabel: title
    minimumHeight: 44
    fillWidth: true
    onTapped: root.toggledTo(!root.checkedValue)

    Row {
        width: root.width
        spacing: 12
        MwCheckVisual {
            anchors.verticalCenter: parent.verticalCenter
            checked: root.checkedValue
            states: root.interactionStates
            opacity: root.interactive ? 1 : 0.5
        }
        Column {
            width: parent.width - 32
            spacing: 2
            MwText {
                objectName: "checkHeaderTitle"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                font: MwTheme.body(15, 600)
                color: MwTheme.pal.text
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
            MwText {
                width: parent.width
                text: root.subtitle
                textFormat: Text.PlainText
                font: root.subtitleMono ? MwTheme.mono(12) : MwTheme.body(13)
                color: MwTheme.pal.textMuted
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
