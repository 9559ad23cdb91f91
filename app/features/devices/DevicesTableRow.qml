import QtQuick
import Marrowin.Ui
import Marrowin.Features.Devices

// One row of the devices table: six cells in the columns' flex shares.
MwPressable {
    id: row
    required property string key
    required property string name
    required property bool thisDevice
    required property bool waiting
    required property int nameTone
    required property string meshIp
    required property string os
    required property int valueTone
    required property string connection
    required property int connectionTone
    required property string roles
    required property int rolesTone
    required property string shared
    required property int sharedTone
    required property string accessibleName
    property bool current: false
    property real tableWidth: 820
    property real shift: 0
    // The table's columns cannot hold every widest cell: a long cell is cut
    // at its column's width, which the table fixes.
    property bool overfull: false

    property var columns: DevicesTable.columnWidths(tableWidth)

    objectName: "deviceRow_" + key
    button: true
    selected: current
    semanticsLabel: accessibleName
    minimumHeight: 44
    fillWidth: true

    Item {
        implicitHeight: Math.max(44, cells.implicitHeight + 22)
        clip: true
        Rectangle {
            anchors.fill: parent
            color: row.current ? Qt.rgba(0x22 / 255, 0xD3 / 255, 0xEE / 255, 0.05)
                 : row.hovered ? Qt.rgba(MwTheme.pal.text.r, MwTheme.pal.text.g, MwTheme.pal.text.b, 0.025) : "transparent"
        }
        Rectangle {
            width: parent.width
            height: 1
            color: MwTheme.pal.divider
        }
        MwFocusRing { target: parent; states: row.interactionStates }
        Row {
            id: cells
            x: MwTheme.rtl ? parent.width - width + row.shift : -row.shift
            y: 11
            width: row.tableWidth
            Item {
                width: row.columns[0]
                height: 22
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    spacing: 4
                    LtrText {
                        objectName: "cellName"
                        readonly property real room: parent.parent.width - 32 - (suffix.visible ? suffix.width + 4 : 0)
                                                     - (chip.visible ? chip.width + 8 : 0)
                        readonly property var designedCut: row.overfull ? ({ width: room }) : null
                        width: Math.min(implicitWidth, room)
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.name
                        font: MwTheme.body(14, 600)
                        color: MwTheme.toneText(MwTheme.pal, row.nameTone)
                    }
                    MwText {
                        id: suffix
                        visible: row.thisDevice
                        anchors.verticalCenter: parent.verticalCenter
                        text: DevicesTexts.devThisDeviceSuffix
                        textFormat: Text.PlainText
                        font: MwTheme.body(12, 500)
                        color: MwTheme.pal.cyanText
                    }
                    Item { width: 4; height: 1; visible: chip.visible }
                    StatusChip {
                        id: chip
                        visible: row.waiting
                        anchors.verticalCenter: parent.verticalCenter
                        text: DevicesTexts.devWaitingApproval
                        tone: Tone.Amber
                        size: ChipSize.Xs
                    }
                }
            }
            component Cell: MwText {
                property real cellWidth
                property bool overfull: false
                readonly property var designedCut: overfull ? ({ width: cellWidth - 24 }) : null
                // A text short of its room by under a pixel takes that pixel
                // from the cell's padding rather than lose its end.
                width: implicitWidth <= cellWidth - 23 ? implicitWidth : cellWidth - 24
                anchors.left: parent.left
                anchors.leftMargin: 12
                height: 22
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: MwTheme.body(14)
            }
            Item {
                width: row.columns[1]
                height: 22
                LtrText {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    width: parent.width - 24
                    readonly property var designedCut: row.overfull ? ({ width: parent.width - 24 }) : null
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.meshIp
                    font: MwTheme.mono(14)
                    color: MwTheme.toneText(MwTheme.pal, row.valueTone)
                }
            }
            Item {
                width: row.columns[2]
                height: 22
                Cell { cellWidth: parent.width; overfull: row.overfull; text: row.os; color: MwTheme.toneText(MwTheme.pal, row.valueTone) }
            }
            Item {
                width: row.columns[3]
                height: 22
                Cell {
                    objectName: "cellConnection"
                    cellWidth: parent.width
                    overfull: row.overfull
                    text: row.connection
                    font: row.thisDevice ? MwTheme.body(14) : MwTheme.mono(14)
                    color: MwTheme.toneText(MwTheme.pal, row.connectionTone)
                }
            }
            Item {
                width: row.columns[4]
                height: 22
                Cell { cellWidth: parent.width; overfull: row.overfull; text: row.roles; color: MwTheme.toneText(MwTheme.pal, row.rolesTone) }
            }
            Item {
                width: row.columns[5]
                height: 22
                Cell {
                    cellWidth: parent.width - 8
                    overfull: row.overfull
                    text: row.shared
                    color: MwTheme.toneText(MwTheme.pal, row.sharedTone)
                }
            }
        }
    }
}
