import QtQuick
import Marrowin.Ui
import Marrowin.Features.Devices

// The drawing of the mesh with its legend; taps on a peer select it.
Rectangle {
    id: card
    property DesktopDevicesScreenModel model
    signal picked(string deviceId)

    objectName: "meshCard"
    // Its own height holds the legend and the map at the map's aspect; a
    // taller panel beside it stretches the card, and the map then stands
    // in the middle of the room below the legend rather than at its top.
    implicitHeight: legend.height + column.spacing + map.height + 36
    radius: 18
    color: MwTheme.pal.canvas
    border.width: 1
    border.color: MwTheme.pal.border
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: DevicesTexts.devMesh

    Column {
        id: column
        x: 18
        y: 18
        width: card.width - 36
        spacing: 14
        Flow {
            id: legend
            width: parent.width
            spacing: 14
            CardTitle { text: DevicesTexts.devMesh; width: implicitWidth }
            Row {
                spacing: 6
                height: 20
                Rectangle { width: 18; height: 2; color: MwTheme.pal.green; anchors.verticalCenter: parent.verticalCenter }
                MwText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: DevicesTexts.devDirect
                    textFormat: Text.PlainText
                    font: MwTheme.body(13)
                    color: MwTheme.pal.textMuted
                }
            }
            Row {
                spacing: 6
                height: 20
                DashedLine { width: 18; height: 2; color: MwTheme.pal.amber; anchors.verticalCenter: parent.verticalCenter }
                MwText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: DevicesTexts.devRelay
                    textFormat: Text.PlainText
                    font: MwTheme.body(13)
                    color: MwTheme.pal.textMuted
                }
            }
            Row {
                spacing: 6
                height: 20
                Dot { diameter: 8; color: MwTheme.pal.meshOffline; anchors.verticalCenter: parent.verticalCenter }
                MwText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: DevicesTexts.devOffline
                    textFormat: Text.PlainText
                    font: MwTheme.body(13)
                    color: MwTheme.pal.textMuted
                }
            }
        }
        Item {
            objectName: "meshRoom"
            width: parent.width
            height: Math.max(map.height, card.height - 36 - legend.height - column.spacing)
            MeshMap {
                id: map
                objectName: "meshMap"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: width * 300 / 640
                selfNode: card.model ? card.model.meshSelf : null
                peers: card.model ? card.model.meshPeers : []
                selectedId: card.model ? card.model.currentId : ""
                semanticsLabel: card.model ? card.model.meshLabel : ""
                dimmed: card.model ? !card.model.connected : false
                onTapped: id => card.picked(id)
            }
        }
    }
}
