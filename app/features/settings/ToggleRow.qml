import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// A setting as a row: the title with its subtitle, and a switch whose label
// is the title. `enabledSwitch: false` is a switch without a change handler.
RowLayout {
    id: row
    property string title
    property string subtitle
    property bool value: false
    property bool enabledSwitch: true
    signal toggledTo(bool value)

    spacing: 12
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(14, 600)
            color: MwTheme.pal.text
        }
        Text {
            Layout.fillWidth: true
            visible: row.subtitle.length > 0
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: MwTheme.body(12)
            color: MwTheme.pal.textMuted
        }
    }
    MwToggle {
        objectName: row.objectName + "Switch"
        value: row.value
        interactive: row.enabledSwitch
        semanticsLabel: row.title
        onToggledTo: (v) => row.toggledTo(v)
    }
}
