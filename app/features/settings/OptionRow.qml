import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Features.Common

// One choice of a radio list: the radio, a title (or a device's name) and
// an optional second line.
MwRow {
    id: row
    property string title
    property string deviceName
    property string subtitle
    property bool monoSubtitle: false
    signal chosen()

    minimumHeight: 48
    padding: 10
    inMutuallyExclusiveGroup: true
    semanticsLabel: row.deviceName.length > 0 ? row.deviceName : row.title
    property bool isSelected: false
    rowRole: RowRole.Selectable
    value: isSelected
    interactive: true
    onTapped: row.chosen()

    RowLayout {
        spacing: 12
        MwRadioVisual {
            selected: row.isSelected
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            MwText {
                visible: row.deviceName.length === 0
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: MwTheme.body(14, 600)
                color: MwTheme.pal.text
            }
            DeviceName {
                visible: row.deviceName.length > 0
                Layout.fillWidth: true
                name: row.deviceName
            }
            MwText {
                objectName: "optionSubtitle"
                visible: row.subtitle.length > 0
                Layout.fillWidth: true
                // An OS name and an address have no Arabic letters: set to the
                // row's start, not their own text's.
                horizontalAlignment: Text.AlignLeft
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: row.monoSubtitle ? MwTheme.mono(11) : MwTheme.body(11)
                color: MwTheme.pal.textMuted
            }
        }
    }
}
