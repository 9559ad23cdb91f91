import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common

// The views the screens share, on the sample session's devices.
Column {
    width: 760
    spacing: 18

    Repeater {
        model: ["d1", "d2", "d3", "d4"]
        MwRow {
            required property string modelData
            width: 760
            color: MwTheme.pal.surface
            borderColor: MwTheme.pal.border
            DeviceFacts {
                id: facts
                store: fixtureStore
                deviceId: modelData
            }
            Item {
                implicitHeight: 56
                DeviceIconTile {
                    id: tile
                    anchors.verticalCenter: parent.verticalCenter
                    kind: facts.kind
                    box: 44
                    radius: 12
                    iconSize: 20
                }
                Column {
                    x: tile.width + 12
                    width: 260
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    DeviceName { width: parent.width; name: facts.name; size: 14 }
                    MwText {
                        width: parent.width
                        text: facts.roleSuffix
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(12)
                        color: MwTheme.pal.textMuted
                    }
                }
                ConnectionChip {
                    x: 340
                    anchors.verticalCenter: parent.verticalCenter
                    device: facts
                    size: ChipSize.Sm
                }
                Column {
                    x: 540
                    width: parent.width - 540
                    anchors.verticalCenter: parent.verticalCenter
                    MwText {
                        width: parent.width
                        text: facts.sharedSummary
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textSoft
                    }
                    MwText {
                        width: parent.width
                        text: facts.rolesSummary
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textSoft
                    }
                }
            }
        }
    }

    Row {
        spacing: 16
        DeviceIconTile { kind: "phone"; box: 56; radius: 16; iconSize: 26 }
        DeviceIconTile { kind: "laptop"; box: 44; radius: 12; iconSize: 20 }
        DeviceIconTile { kind: "tv"; box: 36; radius: 10; iconSize: 18 }
        LoadingBlock {}
    }
}
