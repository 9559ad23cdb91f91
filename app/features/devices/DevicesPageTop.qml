pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Devices

// What the desktop devices page shows above the table's rows, in its list's
// header: the page header with the search and Add device, the refresh
// banner, the loading and empty states, the mesh card with the selected
// device's panel, and the table's header row.
Column {
    id: top
    required property DesktopDevicesScreenModel pageModel
    property PruvelStore store: null
    // The width of the cards and the table, and the table's own width,
    // columns and sideways shift.
    property real inner: 0
    property real tableWidth: 0
    property var columns: []
    property real tableShift: 0
    spacing: 20
    topPadding: 28
    leftPadding: 32
    rightPadding: 32

    PageHeader {
        width: top.inner
        title: DevicesTexts.devMyDevices
        subtitle: Flow {
            width: parent ? parent.width : 0
            spacing: 12
            Row {
                spacing: 6
                height: 20
                Dot {
                    diameter: 7
                    anchors.verticalCenter: parent.verticalCenter
                    color: top.pageModel.connected ? MwTheme.pal.green : MwTheme.pal.red
                }
                MwText {
                    objectName: "headerConnection"
                    anchors.verticalCenter: parent.verticalCenter
                    text: top.pageModel.connectionText
                    textFormat: Text.PlainText
                    font: MwTheme.body(13)
                    color: top.pageModel.connected ? MwTheme.pal.greenText : MwTheme.pal.redText
                }
            }
            MwText {
                objectName: "headerCount"
                visible: top.pageModel.countShown
                height: 20
                verticalAlignment: Text.AlignVCenter
                text: top.pageModel.countText
                textFormat: Text.PlainText
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
            }
            MwText {
                objectName: "headerExit"
                height: 20
                verticalAlignment: Text.AlignVCenter
                text: top.pageModel.exitStatusText
                textFormat: Text.PlainText
                font: MwTheme.body(13)
                color: MwTheme.pal.textMuted
            }
        }
        actions: [
            MwSearchField {
                objectName: "deviceSearch"
                width: 260
                fieldHeight: 44
                hint: DevicesTexts.devSearchHint
                onEdited: text => top.pageModel.query = text
            },
            MwButton {
                objectName: "addDeviceButton"
                label: DevicesTexts.devAddDevice
                icon: "plus"
                kind: ButtonKind.Primary
                onTapped: top.pageModel.addDevice()
            }
        ]
    }

    ErrorBanner {
        objectName: "refreshBanner"
        visible: top.pageModel.showBanner
        width: top.inner
        message: top.pageModel.bannerText
        retryable: true
        onRetry: top.pageModel.refresh()
    }

    LoadingBlock {
        visible: top.pageModel.content === DesktopDevicesScreenModel.Loading
        width: top.inner
    }

    MwCard {
        objectName: "noDevicesCard"
        visible: top.pageModel.content === DesktopDevicesScreenModel.Empty
        width: top.inner
        EmptyNote { icon: "devices"; text: DevicesTexts.devNoDevices }
    }

    FlexWrap {
        id: cards
        visible: top.pageModel.content === DesktopDevicesScreenModel.Devices
        width: top.inner
        gap: 20
        FlexItem {
            flex: 1.6
            minWidth: 520
            MeshCard {
                id: meshCard
                model: top.pageModel
                onPicked: id => top.pageModel.choose(id)
            }
        }
        FlexItem {
            flex: 1
            minWidth: 340
            SelectedPanel {
                store: top.store
                deviceId: top.pageModel.currentId
                minimumHeight: cards.lineCount === 1 ? meshCard.implicitHeight : 0
            }
        }
    }

    // The top of the table card: its header row.
    Rectangle {
        objectName: "tableHeader"
        visible: top.pageModel.content === DesktopDevicesScreenModel.Devices
        width: top.inner
        height: 40
        color: MwTheme.pal.surface
        radius: 18
        border.width: 1
        border.color: MwTheme.pal.border
        Accessible.role: Accessible.Grouping
        Accessible.ignored: !visible
        Accessible.name: DevicesTexts.devAllDevices
        // Square bottom corners: the rows continue the card.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 18
            color: MwTheme.pal.surface
            Rectangle { width: 1; height: parent.height; color: MwTheme.pal.border }
            Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: MwTheme.pal.border }
        }
        Item {
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            Row {
                id: headings
                readonly property var widths: top.columns
                x: MwTheme.rtl ? parent.width - width + top.tableShift : -top.tableShift
                width: top.tableWidth
                height: parent.height
                Repeater {
                    model: [DevicesTexts.devColDevice, DevicesTexts.devColMeshIp,
                            DevicesTexts.devColOs, DevicesTexts.devColConnection,
                            DevicesTexts.devColRoles, DevicesTexts.devColShared]
                    Item {
                        id: heading
                        required property int index
                        required property string modelData
                        width: headings.widths[heading.index]
                        height: parent.height
                        MwText {
                            anchors.left: parent.left
                            anchors.leftMargin: heading.index === 0 ? 20 : 12
                            anchors.right: parent.right
                            anchors.rightMargin: heading.index === 5 ? 20 : 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: heading.modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: MwTheme.body(12, 500).family
                            font.pixelSize: 12
                            font.weight: 500
                            font.letterSpacing: MwTheme.rtl ? 0 : 0.48
                            color: MwTheme.pal.textMuted
                        }
                    }
                }
            }
        }
    }
}
