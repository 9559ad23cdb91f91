import QtQuick
import Marrowin.Ui

// A count or short mark beside a navigation item; a pill when given a background.
Rectangle {
    id: root
    property string text
    property color textColor: MwTheme.pal.textMuted
    property color background: "transparent"
    // Digits read best in the monospace face; words in Arabic need the
    // text face, which shapes them.
    property bool monospace: true
    readonly property bool pill: background.a > 0

    implicitWidth: label.implicitWidth + (pill ? 16 : 0)
    implicitHeight: label.implicitHeight + (pill ? 4 : 0)
    radius: height / 2
    color: background

    MwText {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: root.monospace ? MwTheme.mono(root.pill ? 11 : 12)
                             : MwTheme.body(root.pill ? 11 : 12, 600)
        color: root.textColor
        maximumLineCount: 1
    }
}
