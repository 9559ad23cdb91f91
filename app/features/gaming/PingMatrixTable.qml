pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Gaming

// The member-by-member ping table: names across and down, "12 D" / "40 R"
// cells coloured by path, "—" on the diagonal and where nothing was measured.
Item {
    id: root
    property var names: []
    property KeyedListModel rows
    readonly property real nameWidth: {
        var w = 0
        for (var i = 0; i < measure.count; ++i) w = Math.max(w, measure.itemAt(i).implicitWidth)
        return w + 6
    }
    readonly property real cellWidth: measure.count > 0 ? (width - nameWidth) / measure.count : 0

    implicitHeight: column.implicitHeight

    Repeater {
        id: measure
        model: root.names
        MwText {
            required property string modelData
            visible: false
            text: modelData
            textFormat: Text.PlainText
            font: MwTheme.mono(12, 500)
        }
    }

    Column {
        id: column
        width: parent.width
        Row {
            Item { width: root.nameWidth; height: 1 }
            Repeater {
                model: root.names
                MwText {
                    required property string modelData
                    width: root.cellWidth
                    bottomPadding: 4
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textFormat: Text.PlainText
                    font: MwTheme.mono(12, 500)
                    color: MwTheme.pal.textMuted
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        Repeater {
            model: root.rows
            Row {
                id: matrixRow
                required property string name
                required property var cells
                MwText {
                    width: root.nameWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: matrixRow.name
                    textFormat: Text.PlainText
                    font: MwTheme.mono(12, 500)
                    color: MwTheme.pal.textMuted
                    elide: Text.ElideRight
                }
                Repeater {
                    model: matrixRow.cells
                    Item {
                        id: cellItem
                        required property pingMatrixCell modelData
                        width: root.cellWidth
                        height: 44
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 2
                            radius: 8
                            color: MwTheme.cellTint(MwTheme.pal, cellItem.modelData.tone)
                            MwText {
                                // The room controls draw an empty cell's
                                // dash in the faint mark on the inset fill:
                                // 2.2:1.
                                readonly property var designedContrast: cellItem.modelData.tone === Tone.Faint
                                    ? ({ ratio: 2.2 }) : null
                                anchors.centerIn: parent
                                text: cellItem.modelData.text
                                textFormat: Text.PlainText
                                font: MwTheme.mono(13)
                                color: MwTheme.toneText(MwTheme.pal, cellItem.modelData.tone)
                            }
                        }
                    }
                }
            }
        }
    }
}
