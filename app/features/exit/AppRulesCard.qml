pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Exit

// The per-app rules of the desktop exit page: one row per rule with its
// route, kill switch, rate and remove button, then the default route.
MwCard {
    id: card
    required property DesktopExitScreenModel model
    readonly property real tableWidth: Math.max(760, width)
    readonly property bool defaultOpen: card.model.defaultExpanded

    padding: 0
    clipContent: true
    semanticsLabel: ExitTexts.exitAppRules

    // The columns share what the fixed actions column leaves.
    function col(flex: real): real { return (card.tableWidth - 56) * flex / 685 }

    Column {
        width: card.width
        Flow {
            id: topBar
            width: parent.width - 36
            x: 18
            topPadding: 16
            bottomPadding: 16
            spacing: 12
            Row {
                width: Math.max(implicitWidth, topBar.width - buttons.width - 12)
                height: 36
                spacing: 10
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: ExitTexts.exitAppRules
                    font: MwTheme.body(16, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "rulesCount"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: card.model.rulesCount
                    font: MwTheme.mono(12)
                    color: MwTheme.pal.textMuted
                }
            }
            Row {
                id: buttons
                spacing: 8
                MwButton {
                    objectName: "pickRunning"
                    kind: ButtonKind.Outline
                    label: ExitTexts.exitPickRunning
                    fontSize: 13
                    buttonHeight: 36
                    onTapped: card.model.addApp(false)
                }
                MwButton {
                    objectName: "addApp"
                    kind: ButtonKind.Primary
                    icon: "plus"
                    label: ExitTexts.exitAddApp
                    fontSize: 13
                    buttonHeight: 36
                    onTapped: card.model.addApp(true)
                }
            }
        }

        Flickable {
            id: scroller
            objectName: "rulesTable"
            width: parent.width
            height: table.implicitHeight
            contentWidth: card.tableWidth
            contentHeight: table.implicitHeight
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: card.width < 760
            clip: true
            // Right-to-left tables start scrolled to their start, the right end.
            function toStart() { contentX = MwTheme.rtl ? Math.max(0, contentWidth - width) : 0 }
            onWidthChanged: toStart()
            onContentWidthChanged: toStart()
            Component.onCompleted: toStart()
            // Under the table, in a band of its own: it drags the table
            // sideways and covers none of its cells.
            T.ScrollBar.horizontal: MwScrollBar {
                objectName: "rulesScrollBar"
                parent: scrollBand
                visible: scrollBand.visible
                x: 18
                width: scrollBand.width - 36
                anchors.verticalCenter: parent.verticalCenter
            }

            Column {
                id: table
                width: card.tableWidth

                Row {
                    height: 40
                    Repeater {
                        model: card.model.columns
                        MwText {
                            horizontalAlignment: Text.AlignLeft
                            required property string label
                            required property int flex
                            required property int index
                            width: card.col(flex)
                            height: 40
                            leftPadding: index === 0 && !MwTheme.rtl ? 18 : 10
                            rightPadding: index === 0 && MwTheme.rtl ? 18 : 10
                            verticalAlignment: Text.AlignVCenter
                            textFormat: Text.PlainText
                            text: label
                            font.family: MwTheme.body(12, 500).family
                            font.pixelSize: 12
                            font.weight: 500
                            font.letterSpacing: MwTheme.rtl ? 0 : 0.48
                            color: MwTheme.pal.textMuted
                        }
                    }
                    Item {
                        width: 56
                        height: 40
                        Accessible.role: Accessible.ColumnHeader
                        Accessible.name: ExitTexts.exitColumnActions
                    }
                }

                Repeater {
                    model: card.model.rules
                    Column {
                        id: ruleRow
                        required property string key
                        required property string name
                        required property string process
                        required property string monogram
                        required property string background
                        required property string foreground
                        required property routeLook route
                        required property bool via
                        required property bool killSwitch
                        required property string rate
                        required property int rateTone
                        required property bool expanded
                        required property string killLabel
                        required property string removeLabel
                        objectName: "rule_" + key
                        width: table.width
                        Rectangle {
                            width: parent.width
                            height: 64
                            color: ruleRow.expanded ? Qt.alpha(MwTheme.pal.cyan, 0.05)
                                                              : "transparent"
                            Rectangle { width: parent.width; height: 1; color: MwTheme.pal.divider }
                            Row {
                                height: parent.height
                                Item {
                                    width: card.col(186)
                                    height: parent.height
                                    // The monogram keeps its letters unmirrored, so a
                                    // holder places it.
                                    Item {
                                        id: mono
                                        anchors.left: parent.left
                                        anchors.leftMargin: 18
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 36
                                        height: 36
                                        Monogram {
                                            size: 36
                                            text: ruleRow.monogram
                                            background: MwKit.hexColor(ruleRow.background)
                                            foreground: MwKit.hexColor(ruleRow.foreground)
                                        }
                                    }
                                    Column {
                                        anchors.verticalCenter: parent.verticalCenter
                                        anchors.left: mono.right
                                        anchors.leftMargin: 10
                                        anchors.right: parent.right
                                        anchors.rightMargin: 10
                                        MwText {
                                            horizontalAlignment: Text.AlignLeft
                                            width: parent.width
                                            // The app column's share of the table, less
                                            // the monogram and the insets.
                                            readonly property var designedCut: ({ width: card.col(186) - 74 })
                                            textFormat: Text.PlainText
                                            text: ruleRow.name
                                            font: MwTheme.body(14, 600)
                                            color: MwTheme.pal.text
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                        }
                                        LtrText {
                                            width: parent.width
                                            text: ruleRow.process
                                            font: MwTheme.mono(11)
                                            color: MwTheme.pal.textMuted
                                        }
                                    }
                                }
                                Item {
                                    width: card.col(230)
                                    height: parent.height
                                    RouteButton {
                                        objectName: "routeButton_" + ruleRow.key
                                        x: 10
                                        width: parent.width - 20
                                        anchors.verticalCenter: parent.verticalCenter
                                        route: ruleRow.route
                                        expanded: ruleRow.expanded
                                        onTapped: card.model.toggleRow(ruleRow.key)
                                    }
                                }
                                Item {
                                    width: card.col(171)
                                    height: parent.height
                                    MwPressable {
                                        id: kill
                                        objectName: "killSwitch_" + ruleRow.key
                                        visible: ruleRow.via
                                        anchors.left: parent.left
                                        anchors.leftMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        checkable: true
                                        checked: ruleRow.killSwitch
                                        semanticsLabel: ruleRow.killLabel
                                        minimumHeight: 44
                                        onTapped: card.model.toggleKillSwitch(ruleRow.key)
                                        Row {
                                            id: killRow
                                            spacing: 8
                                            MwCheckVisual {
                                                anchors.verticalCenter: parent.verticalCenter
                                                size: 18
                                                checked: ruleRow.killSwitch
                                                states: kill.interactionStates
                                            }
                                            MwText {
                                                horizontalAlignment: Text.AlignLeft
                                                anchors.verticalCenter: parent.verticalCenter
                                                textFormat: Text.PlainText
                                                text: ExitTexts.exitBlockIfDrops
                                                font: MwTheme.body(13)
                                                color: MwTheme.pal.textSoft
                                            }
                                        }
                                    }
                                    MwText {
                                        horizontalAlignment: Text.AlignLeft
                                        objectName: "noKillSwitch_" + ruleRow.key
                                        visible: !ruleRow.via
                                        anchors.left: parent.left
                                        anchors.leftMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        textFormat: Text.PlainText
                                        text: CommonViewsTexts.noneDash
                                        font: MwTheme.body(13)
                                        color: MwTheme.pal.textMuted
                                    }
                                }
                                Item {
                                    width: card.col(98)
                                    height: parent.height
                                    LtrText {
                                        x: 10
                                        width: parent.width - 20
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: ruleRow.rate
                                        font: MwTheme.mono(12)
                                        color: MwTheme.toneText(MwTheme.pal, ruleRow.rateTone)
                                    }
                                }
                                Item {
                                    width: 56
                                    height: parent.height
                                    MwIconButton {
                                        objectName: "removeRule_" + ruleRow.key
                                        anchors.centerIn: parent
                                        icon: "close"
                                        iconSize: 16
                                        boxSize: 36
                                        color: MwTheme.pal.textMuted
                                        label: ruleRow.removeLabel
                                        onTapped: card.model.removeRule(ruleRow.key)
                                    }
                                }
                            }
                        }
                        RouteOptions {
                            visible: ruleRow.expanded
                            x: 18
                            width: parent.width - 36
                            height: visible ? implicitHeight : 0
                            options: ruleRow.expanded ? card.model.openOptions : null
                            semanticsLabel: card.model.openOptionsLabel
                            onPick: routeKey => card.model.pickRoute(ruleRow.key, routeKey)
                        }
                        Item { width: 1; height: ruleRow.expanded ? 12 : 0 }
                    }
                }

                // The default route, for every app without a rule.
                Rectangle {
                    objectName: "defaultRow"
                    width: table.width
                    height: defaultColumn.implicitHeight
                    color: MwTheme.pal.canvas
                    DashedLine {
                        width: parent.width
                        height: 1
                        color: MwTheme.pal.surfaceRaised
                    }
                    Column {
                        id: defaultColumn
                        width: parent.width
                        Row {
                            height: 68
                            Item {
                                width: card.col(186)
                                height: parent.height
                                DashedBorder {
                                    id: tile
                                    anchors.left: parent.left
                                    anchors.leftMargin: 18
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 36
                                    height: 36
                                    radius: 10
                                    color: MwTheme.pal.borderStrong
                                    MwIcon {
                                        anchors.centerIn: parent
                                        size: 16
                                        icon: "grid"
                                        color: MwTheme.pal.textMuted
                                    }
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    anchors.left: tile.right
                                    anchors.leftMargin: 10
                                    anchors.right: parent.right
                                    anchors.rightMargin: 10
                                    MwText {
                                        horizontalAlignment: Text.AlignLeft
                                        width: parent.width
                                        textFormat: Text.PlainText
                                        text: ExitTexts.exitEverythingElse
                                        font: MwTheme.body(14, 600)
                                        color: MwTheme.pal.text
                                        elide: Text.ElideRight
                                    }
                                    MwText {
                                        horizontalAlignment: Text.AlignLeft
                                        width: parent.width
                                        textFormat: Text.PlainText
                                        text: ExitTexts.exitDefaultForApps
                                        font: MwTheme.body(12)
                                        color: MwTheme.pal.textMuted
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                            Item {
                                width: card.col(230)
                                height: parent.height
                                RouteButton {
                                    objectName: "routeButton__default"
                                    x: 10
                                    width: parent.width - 20
                                    anchors.verticalCenter: parent.verticalCenter
                                    route: card.model.defaultRule
                                    expanded: card.defaultOpen
                                    onTapped: card.model.toggleDefault()
                                }
                            }
                            Item {
                                width: card.col(309)
                                height: parent.height
                                MwText {
                                    horizontalAlignment: Text.AlignLeft
                                    x: 10
                                    width: parent.width - 20
                                    anchors.verticalCenter: parent.verticalCenter
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    text: ExitTexts.exitMeshNeverAffected
                                    font: MwTheme.body(13)
                                    color: MwTheme.pal.textMuted
                                }
                            }
                        }
                        RouteOptions {
                            visible: card.defaultOpen
                            x: 18
                            width: parent.width - 36
                            height: card.defaultOpen ? implicitHeight : 0
                            options: card.defaultOpen ? card.model.openOptions : null
                            semanticsLabel: card.model.openOptionsLabel
                            onPick: routeKey => card.model.pickDefaultRoute(routeKey)
                        }
                        Item { width: 1; height: card.defaultOpen ? 12 : 0 }
                    }
                }
            }
        }
        Item {
            id: scrollBand
            visible: card.width < 760
            width: parent.width
            height: visible ? 16 : 0
        }
    }
}
