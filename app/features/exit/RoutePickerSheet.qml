pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Exit

// The route sheet of an app: Direct, every available exit, Block, as
// RoutePickerSheetModel lists them; a tap closes the sheet with that option's
// route key.
Rectangle {
    id: sheet
    property alias model: picker

    objectName: "RoutePickerSheet"
    implicitHeight: column.implicitHeight + 40
    height: implicitHeight
    color: MwTheme.pal.surface
    radius: 20

    RoutePickerSheetModel {
        id: picker
        store: PruvelScope.store
        appId: sheet.RouteView.argument("appId")
        current: sheet.RouteView.argument("current")
    }

    // Taps on the sheet never reach the barrier behind it.
    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 20
        y: 10
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 5
            radius: 2.5
            color: MwTheme.pal.borderStrong
        }
        Item { width: 1; height: 8 }
        MwText {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: picker.title
            font: MwTheme.displayIn(MwTheme.rtl, 20)
            color: MwTheme.pal.text
        }
        Item { width: 1; height: 6 }
        Repeater {
            model: picker.options
            MwRow {
                id: option
                required property string key
                required property string title
                required property int titleTone
                required property bool hasDot
                required property int dotTone
                required property string trailing
                required property int trailingTone
                required property bool selected
                objectName: "sheetOption_" + key
                width: column.width
                minimumHeight: 52
                inMutuallyExclusiveGroup: true
                rowRole: RowRole.Selectable
                value: option.selected
                semanticsLabel: option.title
                interactive: true
                onTapped: sheet.RouteView.close(option.key)
                Item {
                    width: option.width - 24
                    height: 28
                    MwRadioVisual {
                        id: radio
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        selected: option.selected
                    }
                    Dot {
                        id: dot
                        visible: option.hasDot
                        anchors.left: radio.right
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        diameter: 8
                        color: MwTheme.toneFill(MwTheme.pal, option.dotTone)
                    }
                    MwText {
                        horizontalAlignment: Text.AlignLeft
                        anchors.left: dot.visible ? dot.right : radio.right
                        anchors.leftMargin: 12
                        anchors.right: trailing.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: option.title
                        font: MwTheme.body(14, option.selected ? 600 : 400)
                        color: MwTheme.toneText(MwTheme.pal, option.titleTone)
                        elide: Text.ElideRight
                    }
                    MwText {
                        horizontalAlignment: Text.AlignLeft
                        id: trailing
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: option.trailing
                        font: MwTheme.mono(12)
                        color: MwTheme.toneText(MwTheme.pal, option.trailingTone)
                    }
                }
            }
        }
    }
}
