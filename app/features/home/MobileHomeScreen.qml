pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Home

// The phone home tab: header with the bell and the account, the connection
// card of this device and the user's other devices. MobileHomeScreenModel decides.
Rectangle {
    id: screen
    property PruvelStore store: PruvelScope.store
    property alias model: pageModel

    objectName: "MobileHomeScreen"
    color: MwTheme.pal.bg

    MobileHomeScreenModel {
        id: pageModel
        store: screen.store
    }

    Flickable {
        id: scroller
        objectName: "homeScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(column.implicitHeight + 32, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -64) pageModel.refresh()

        MwSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height - 12
            visible: pageModel.refreshing || scroller.contentY < -8
        }

        Column {
            id: column
            x: 16
            y: 12
            width: scroller.width - 32
            spacing: 16

            RowLayout {
                width: parent.width
                spacing: 10
                PruvelLogo { size: 28; animate: false; semanticsLabel: "Marrowin" }
                MwText {
                    Layout.fillWidth: true
                    text: "Marrowin"
                    textFormat: Text.PlainText
                    horizontalAlignment: MwTheme.rtl ? Text.AlignRight : Text.AlignLeft
                    LayoutMirroring.enabled: false
                    font: MwTheme.displayIn(MwTheme.rtl, 20)
                    color: MwTheme.pal.text
                }
                MwIconButton {
                    objectName: "bell"
                    icon: "bell"
                    count: pageModel.unread
                    label: pageModel.bellLabel
                    onTapped: pageModel.openNotifications()
                }
                MwPressable {
                    objectName: "account"
                    visible: pageModel.hasMe
                    semanticsLabel: HomeTexts.homeAccount
                    onTapped: pageModel.openAccount()
                    MwAvatar { name: pageModel.meName; avatarNumber: pageModel.meAvatar; size: 34 }
                }
            }

            Rectangle {
                id: card
                objectName: "connectionCard"
                width: parent.width
                height: cardColumn.implicitHeight + 36
                radius: 20
                color: MwTheme.pal.cyanSurface
                border.width: 1
                border.color: pageModel.connected ? MwTheme.pal.cyanBorder : MwTheme.pal.border
                clip: true
                Accessible.role: Accessible.Grouping
                Accessible.ignored: !visible
                Accessible.name: pageModel.connectionTitle

                Rectangle {
                    id: glow
                    objectName: "glow"
                    visible: pageModel.connected
                    width: 140
                    height: 140
                    radius: 70
                    y: -40
                    x: MwTheme.rtl ? -40 : card.width - width + 40
                    color: "transparent"
                    // 0.25 -> 0.7 -> 0.25, 1200 ms each way.
                    readonly property real pulse: 0.25 + 0.45 * glowClock.wave
                    opacity: Motion.animationsAllowed ? pulse : 0.45
                    SteppedClock {
                        id: glowClock
                        running: Motion.animationsAllowed
                        period: 2400
                        easing: Easing.InOutQuad
                    }
                    Canvas {
                        anchors.fill: parent
                        onPaint: {
                            var ctx = getContext("2d")
                            var g = ctx.createRadialGradient(70, 70, 0, 70, 70, 70)
                            g.addColorStop(0, Qt.rgba(0x22 / 255, 0xD3 / 255, 0xEE / 255, 0.35))
                            g.addColorStop(0.7, Qt.rgba(0x22 / 255, 0xD3 / 255, 0xEE / 255, 0))
                            ctx.fillStyle = g
                            ctx.fillRect(0, 0, width, height)
                        }
                    }
                }

                Column {
                    id: cardColumn
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 16
                    RowLayout {
                        width: parent.width
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            MwText {
                                objectName: "connectionTitle"
                                Layout.fillWidth: true
                                text: pageModel.connectionTitle
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.displayIn(MwTheme.rtl, 24)
                                color: MwTheme.pal.text
                            }
                            LtrText {
                                objectName: "thisDeviceLine"
                                Layout.fillWidth: true
                                text: pageModel.thisDeviceLine
                                font: MwTheme.mono(12)
                                color: MwTheme.pal.textMuted
                            }
                        }
                        MwToggle {
                            objectName: "connectSwitch"
                            large: true
                            value: pageModel.connected
                            Accessible.name: HomeTexts.homeConnected
                            onToggledTo: (on) => pageModel.setConnected(on)
                        }
                    }
                    RowLayout {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: pageModel.tiles
                            delegate: Rectangle {
                                id: tile
                                required property string label
                                required property string value
                                required property int tone
                                required property bool loading
                                required property int index
                                objectName: "tile" + index
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                implicitHeight: 58
                                radius: 12
                                color: MwTheme.pal.surfaceInset
                                Column {
                                    x: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 24
                                    spacing: 2
                                    MwText {
                                        width: parent.width
                                        text: tile.label
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignLeft
                                        font: MwTheme.body(12)
                                        color: MwTheme.pal.textMuted
                                    }
                                    LtrText {
                                        objectName: "tileValue"
                                        width: parent.width
                                        text: tile.value
                                        font: MwTheme.mono(16, 600)
                                        color: MwTheme.toneText(MwTheme.pal, tile.tone)
                                        // No count before data: the line
                                        // keeps its height, a spinner at
                                        // its reading start.
                                        MwSpinner {
                                            objectName: "tileLoading"
                                            LayoutMirroring.enabled: MwTheme.rtl
                                            anchors.left: parent.left
                                            anchors.verticalCenter: parent.verticalCenter
                                            size: 16
                                            visible: tile.loading
                                        }
                                    }
                                }
                            }
                        }
                    }
                    MwRow {
                        objectName: "exitRow"
                        width: parent.width
                        color: MwTheme.pal.surfaceInset
                        semanticsLabel: pageModel.exitLabel
                        interactive: true
                        onTapped: pageModel.openExit()
                        RowLayout {
                            width: parent.width
                            spacing: 10
                            MwIcon { icon: "globe"; size: 18; color: MwTheme.pal.cyanText }
                            MwText {
                                Layout.fillWidth: true
                                text: HomeTexts.homeExitNode
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.body(14, 500)
                                color: MwTheme.pal.text
                            }
                            MwText {
                                objectName: "exitValue"
                                text: pageModel.exitValue
                                textFormat: Text.PlainText
                                font: MwTheme.body(13)
                                color: MwTheme.pal.textMuted
                            }
                            MwIcon { icon: "chevronRight"; size: 16; color: MwTheme.pal.textMuted }
                        }
                    }
                }
            }

            RowLayout {
                width: parent.width
                MwText {
                    Layout.fillWidth: true
                    text: HomeTexts.homeMyDevices
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: MwTheme.displayIn(MwTheme.rtl, 16, 700)
                    color: MwTheme.pal.text
                    Accessible.role: Accessible.Heading
                }
                MwText {
                    text: HomeTexts.homePullToRefresh
                    textFormat: Text.PlainText
                    font: MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                }
            }

            ErrorBanner {
                objectName: "homeError"
                width: parent.width
                visible: pageModel.showError
                message: pageModel.errorText
                retryable: true
                onRetry: pageModel.refresh()
            }
            Item {
                width: parent.width
                visible: pageModel.showLoading
                height: visible ? loading.implicitHeight : 0
                LoadingBlock { id: loading; anchors.horizontalCenter: parent.horizontalCenter }
            }
            EmptyNote {
                objectName: "homeEmpty"
                width: parent.width
                visible: pageModel.showEmpty
                text: HomeTexts.homeNoDevices
            }

            Repeater {
                model: pageModel.devices
                delegate: MwRow {
                    id: row
                    required property string key
                    required property string name
                    required property string line
                    required property int dotTone
                    required property bool online
                    required property string latency
                    required property int latencyTone
                    required property string semantics
                    objectName: "homeDevice_" + key
                    width: parent ? parent.width : 0
                    color: MwTheme.pal.surface
                    semanticsLabel: semantics
                    interactive: true
                    onTapped: pageModel.openDevice(row.key)
                    RowLayout {
                        width: parent.width
                        spacing: 12
                        Dot {
                            color: MwTheme.toneFill(MwTheme.pal, row.dotTone)
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            LtrText {
                                Layout.fillWidth: true
                                text: row.name
                                font: MwTheme.body(14, 600)
                                color: row.online ? MwTheme.pal.text : MwTheme.pal.textMuted
                            }
                            MwText {
                                Layout.fillWidth: true
                                text: row.line
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                font: MwTheme.mono(12)
                                color: MwTheme.pal.textMuted
                            }
                        }
                        MwText {
                            text: row.latency
                            textFormat: Text.PlainText
                            font: MwTheme.mono(12)
                            color: MwTheme.toneText(MwTheme.pal, row.latencyTone)
                        }
                    }
                }
            }
        }
    }
}
