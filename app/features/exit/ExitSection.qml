pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common

// A labelled list of exits on the phone exit page, keyed by device id; a tap
// on an online exit's row reports its id.
Column {
    id: section
    property string label
    property KeyedListModel rows: null
    signal picked(string deviceId)

    spacing: 6
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: label

    SectionLabel { width: parent.width; text: section.label }
    Repeater {
        model: section.rows
        MwRow {
            id: exitRow
            required property string key
            required property string name
            required property string detail
            required property string latency
            required property int latencyTone
            required property bool online
            required property bool selected
            required property string semantics
            required property bool hasCap
            required property real capFraction
            required property string capText
            objectName: "phoneExit_" + key
            width: section.width
            minimumHeight: 60
            inMutuallyExclusiveGroup: true
            rowRole: RowRole.Selectable
            value: selected
            semanticsLabel: semantics
            color: selected ? Qt.alpha(MwTheme.pal.cyan, 0.08) : MwTheme.pal.surface
            borderColor: selected ? MwTheme.pal.cyan : "transparent"
            interactive: online
            onTapped: section.picked(exitRow.key)
            Item {
                width: exitRow.width - 24
                height: exitColumn.implicitHeight
                MwRadioVisual {
                    id: radio
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    selected: exitRow.selected
                }
                Column {
                    id: exitColumn
                    anchors.left: radio.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    Item {
                        width: parent.width
                        height: nameView.implicitHeight
                        DeviceName {
                            id: nameView
                            anchors.left: parent.left
                            anchors.right: latency.left
                            anchors.rightMargin: 8
                            name: exitRow.name
                        }
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            id: latency
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: exitRow.latency
                            font: MwTheme.mono(12)
                            color: MwTheme.toneText(MwTheme.pal, exitRow.latencyTone)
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
                    Item {
                        visible: exitRow.hasCap
                        width: parent.width
                        height: visible ? 20 : 0
                        Rectangle {
                            id: track
                            anchors.left: parent.left
                            anchors.right: capBox.left
                            anchors.rightMargin: 8
                            y: 10
                            height: 6
                            radius: 3
                            color: MwTheme.pal.border
                            Rectangle {
                                anchors.left: parent.left
                                width: track.width * exitRow.capFraction
                                height: parent.height
                                radius: 3
                                color: MwTheme.pal.cyan
                            }
                        }
                        // The figures keep left-to-right order; their box takes the end.
                        Item {
                            id: capBox
                            anchors.right: parent.right
                            y: 5
                            width: capText.implicitWidth
                            height: capText.implicitHeight
                            LtrText {
                                id: capText
                                text: exitRow.capText
                                font: MwTheme.mono(11)
                                color: MwTheme.pal.textSoft
                            }
                        }
                    }
                }
            }
        }
    }
}
