pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core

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
        ExitRow {
            id: exitRow
            required property string semantics
            required property bool hasCap
            required property real capFraction
            required property string capText
            objectName: "phoneExit_" + key
            width: section.width
            minimumHeight: 60
            latencyBesideName: true
            semanticsLabel: semantics
            onTapped: section.picked(exitRow.key)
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
