pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common

// One exit of a list of exits, a row of the page's exit rows: its radio, its
// name over its detail, and its latency at the end. Further lines (a cap's
// bar) go under the detail.
MwRow {
    id: exitRow
    required property string key
    required property string name
    required property string detail
    required property string latency
    required property int latencyTone
    required property bool online
    required property bool selected
    // The phone puts the latency at the end of the name's line; the desktop
    // centres it on the row.
    property bool latencyBesideName: false
    property color restColor: MwTheme.pal.surface
    default property alias lines: exitColumn.data

    inMutuallyExclusiveGroup: true
    rowRole: RowRole.Selectable
    value: selected
    semanticsLabel: name
    color: selected ? Qt.alpha(MwTheme.pal.cyan, 0.08) : restColor
    borderColor: selected ? MwTheme.pal.cyan : "transparent"
    interactive: online

    Item {
        width: exitRow.width - 24
        height: Math.max(exitColumn.implicitHeight, 24)
        MwRadioVisual {
            id: radio
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            selected: exitRow.selected
        }
        // Where the latency is centred: the name's line or the whole row.
        Item {
            id: latencyLane
            anchors.right: parent.right
            anchors.top: parent.top
            width: latency.implicitWidth
            height: exitRow.latencyBesideName ? nameLine.height : parent.height
            MwText {
                id: latency
                horizontalAlignment: Text.AlignLeft
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: exitRow.latency
                font: MwTheme.mono(12)
                color: MwTheme.toneText(MwTheme.pal, exitRow.latencyTone)
            }
        }
        Column {
            id: exitColumn
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: radio.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: exitRow.latencyBesideName ? 0 : latencyLane.width + 12
            Item {
                id: nameLine
                width: parent.width
                height: nameView.implicitHeight
                DeviceName {
                    id: nameView
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: exitRow.latencyBesideName ? latencyLane.width + 8 : 0
                    name: exitRow.name
                }
            }
            MwText {
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                textFormat: Text.PlainText
                text: exitRow.detail
                font: MwTheme.body(12)
                color: MwTheme.pal.textMuted
                elide: Text.ElideRight
            }
        }
    }
}
