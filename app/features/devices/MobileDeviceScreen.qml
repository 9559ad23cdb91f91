import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation
import Marrowin.Features.Common
import Marrowin.Features.Devices

// The phone page of one device, pushed by the phone shell with its id.
Item {
    id: root
    property string deviceId: RouteView.argument("deviceId")
    property PruvelStore store: PruvelScope.store
    readonly property alias model: device

    objectName: "MobileDeviceScreen"

    MobileDeviceScreenModel {
        id: device
        store: root.store
        deviceId: root.deviceId
        onCloseRequested: result => root.RouteView.close(result)
    }
    DeviceFacts {
        id: facts
        store: root.store
        deviceId: root.deviceId
    }
    // One load after the first frame, once there is a store and an id.
    Timer {
        interval: 0
        running: root.store !== null && root.deviceId !== ""
        onTriggered: device.load()
    }

    MobilePage {
        id: page
        anchors.fill: parent
        backLabel: DevicesTexts.devMyDevices
        gap: 14
        refreshable: device.resolved
        refreshing: device.busy && device.isBusy("load")
        onRefresh: device.refresh()
        action: device.resolved ? moreButton : null
        bottomBar: device.resolved ? shareBar : null

        LoadingBlock {
            visible: !device.resolved && device.errorText === ""
            width: parent.width
        }

        Item {
            objectName: "deviceIdentity"
            visible: device.resolved
            width: parent.width
            height: Math.max(tile.height, identity.implicitHeight)
            DeviceIconTile {
                id: tile
                kind: device.kind
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                id: identity
                anchors.left: tile.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                LtrText {
                    objectName: "deviceName"
                    width: parent.width
                    text: device.name
                    font: MwTheme.displayIn(MwTheme.rtl, 22)
                    color: MwTheme.pal.text
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    MwText {
                        height: 20
                        verticalAlignment: Text.AlignVCenter
                        text: device.osLabel
                        textFormat: Text.PlainText
                        font: MwTheme.body(13)
                        color: MwTheme.pal.textMuted
                    }
                    StatusChip {
                        objectName: "thisDeviceChip"
                        visible: device.thisDevice
                        text: DevicesTexts.devThisDevice
                        tone: Tone.Cyan
                        dot: true
                        size: ChipSize.Xs
                        mono: true
                    }
                    ConnectionChip {
                        visible: !device.thisDevice
                        device: facts
                        size: ChipSize.Xs
                    }
                }
            }
        }

        TwoColumnGrid {
            visible: device.resolved
            width: parent.width
            gap: 8
            KvTile { key: DevicesTexts.devMeshIp; value: device.meshIp; background: MwTheme.pal.surface }
            KvTile { key: DevicesTexts.devName; value: device.fqdn; background: MwTheme.pal.surface }
            KvTile { key: DevicesTexts.devEndpoint; value: device.endpoint; background: MwTheme.pal.surface }
            KvTile { key: DevicesTexts.devTrafficToday; value: device.traffic; background: MwTheme.pal.surface }
        }

        Column {
            objectName: "rolesSection"
            visible: device.resolved
            width: parent.width
            spacing: 8
            Accessible.role: Accessible.Grouping
            Accessible.ignored: !visible
            Accessible.name: DevicesTexts.devRoles
            SectionLabel { width: parent.width; text: DevicesTexts.devRoles }
            RoleRow {
                objectName: "exitRoleRow"
                visible: device.showExitRow
                width: parent.width
                icon: "globe"
                title: DevicesTexts.devExitNode
                subtitle: device.exitSubtitle
                on: device.exitOn
                onTapped: device.toggleExit()
            }
            RoleRow {
                objectName: "subnetRoleRow"
                visible: device.showSubnetRow
                width: parent.width
                icon: "subnet"
                title: DevicesTexts.devSubnetRouter
                subtitle: device.subnetSubtitle
                subtitleTechnical: device.subnetSubtitleTechnical
                on: device.subnetOn
                onTapped: device.toggleSubnet()
            }
            EmptyNote {
                visible: device.noRolesText !== ""
                width: parent.width
                text: device.noRolesText
            }
        }

        SharedWithSection {
            visible: device.resolved
            width: parent.width
            store: root.store
            deviceId: root.deviceId
        }

        ErrorBanner {
            objectName: "loadError"
            visible: device.errorText !== ""
            width: parent.width
            message: device.errorText
            retryable: true
            onRetry: device.load()
        }
    }

    // MobilePage's Loaders create these, and a Loader's component is not
    // bound in Qt 6.4, so it cannot read this file's ids without the
    // interpreter.
    Component { id: moreButton; DeviceMoreButton { model: device } } // qmllint disable unqualified compiler
    Component { id: shareBar; DeviceShareBar { model: device } } // qmllint disable unqualified compiler
}
