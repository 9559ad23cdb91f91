import QtQuick
import Marrowin.Ui

// A setting as a row: the title with its subtitle, and a switch whose label
// is the title. `enabledSwitch: false` is a switch without a change handler.
// The texts are bound to the row's width rather than laid out by a layout of
// their own, so the row's height follows each width it is given at once: a
// layout would keep the height its wrapped texts had at the first, narrow
// width.
Item {
    id: row
    property string title
    property string subtitle
    property bool value: false
    property bool enabledSwitch: true
    signal toggledTo(bool value)

    implicitWidth: Math.max(title.implicitWidth, subtitle.visible ? subtitle.implicitWidth : 0) + 12
                   + toggle.implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight)

    Column {
        id: texts
        objectName: row.objectName + "Texts"
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        MwText {
            id: title
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(14, 600)
            color: MwTheme.pal.text
        }
        MwText {
            id: subtitle
            width: parent.width
            visible: row.subtitle.length > 0
            horizontalAlignment: Text.AlignLeft
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(12)
            color: MwTheme.pal.textMuted
        }
    }
    MwToggle {
        id: toggle
        objectName: row.objectName + "Switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        value: row.value
        interactive: row.enabledSwitch
        semanticsLabel: row.title
        onToggledTo: (v) => row.toggledTo(v)
    }
}
