import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Exit

// The phone per-app exit page: the mode control, the search, one box per
// rule with its route chip, everything else, the kill switch of all rules
// and Add apps.
MobilePage {
    id: page
    property alias model: pageModel
    property PruvelStore store: PruvelScope.store
    objectName: "MobileExitAppsScreen"
    title: ExitTexts.exitPerAppTitle
    gap: 12

    MobileExitAppsScreenModel {
        id: pageModel
        store: page.store
    }

    // Created by another object in a context of its own, where the linter
    // of Qt 6.4 cannot see the ids of this file.
    // qmllint disable unqualified compiler
    bottomBar: Component {
        MobileBottomBar {
            MwButton {
                objectName: "addApps"
                width: parent.width
                expand: true
                buttonHeight: 52
                fontSize: 16
                fontWeight: 700
                kind: ButtonKind.OutlineCyan
                icon: "plus"
                label: ExitTexts.exitAddApps
                onTapped: pageModel.addApps()
            }
        }
    }
    // qmllint enable unqualified compiler

    MwSegmented {
        objectName: "exitModeControl"
        width: parent ? parent.width : 0
        segments: pageModel.modes
        selected: pageModel.mode
        segmentedStyle: SegmentStyle.Accent
        controlHeight: 40
        expand: true
        semanticsLabel: ExitTexts.exitModeLabel
        onPicked: value => pageModel.pickMode(value)
    }

    MwSearchField {
        objectName: "appSearch"
        width: parent ? parent.width : 0
        fieldHeight: 44
        bordered: false
        iconSize: 18
        hint: ExitTexts.exitSearchApp
        onEdited: text => pageModel.query = text
    }

    Column {
        spacing: 6
        Accessible.role: Accessible.Grouping
        Accessible.ignored: !visible
        Accessible.name: ExitTexts.exitRoutedApps
        width: parent ? parent.width : 0
        SectionLabel {
            width: parent.width
            text: ExitTexts.exitRoutedApps
            trailing: ExitTexts.exitExitsVia
        }
        Item { width: 1; height: 2 }
        // The rows read ids of this file, which cannot bind its components:
        // Qt 6.4 will not create a bound component in a Loader's context.
        // qmllint disable unqualified compiler
        Repeater {
            model: pageModel.rules
            Rectangle {
                id: ruleBox
                required property string key
                required property string name
                required property string monogram
                required property string background
                required property string foreground
                required property string rate
                required property int rateTone
                required property routeLook chip
                objectName: "appRule_" + key
                width: parent.width
                height: Math.max(60, 24 + Math.max(monogram.height, chip.height))
                radius: 14
                color: MwTheme.pal.surface
                // The monogram keeps its letters unmirrored, so a holder places it.
                Item {
                    id: monogram
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    Monogram {
                        fontSize: 13
                        text: ruleBox.monogram
                        background: MwKit.hexColor(ruleBox.background)
                        foreground: MwKit.hexColor(ruleBox.foreground)
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: monogram.right
                    anchors.leftMargin: 12
                    anchors.right: chip.left
                    anchors.rightMargin: 8
                    MwText {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        textFormat: Text.PlainText
                        text: ruleBox.name
                        font: MwTheme.body(14, 600)
                        color: MwTheme.pal.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    LtrText {
                        width: parent.width
                        text: ruleBox.rate
                        font: MwTheme.mono(11)
                        color: MwTheme.toneText(MwTheme.pal, ruleBox.rateTone)
                    }
                }
                RouteChip {
                    id: chip
                    objectName: "routeChip_" + ruleBox.key
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    chip: ruleBox.chip
                    onTapped: pageModel.chooseRoute(ruleBox.key)
                }
            }
        }
        // qmllint enable unqualified compiler
    }

    DashedBorder {
        objectName: "everythingElseRow"
        width: parent ? parent.width : 0
        height: Math.max(60, elseChip.height + 24)
        radius: 14
        color: MwTheme.pal.surfaceRaised
        DashedBorder {
            id: elseTile
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 11
            color: MwTheme.pal.borderStrong
            MwIcon {
                anchors.centerIn: parent
                size: 18
                icon: "grid"
                color: MwTheme.pal.textMuted
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: elseTile.right
            anchors.leftMargin: 12
            anchors.right: elseChip.left
            anchors.rightMargin: 8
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
                wrapMode: Text.Wrap
                text: pageModel.everythingElseSubtitle
                font: MwTheme.body(12)
                color: MwTheme.pal.textMuted
            }
        }
        RouteChip {
            id: elseChip
            objectName: "routeChip__default"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            chip: pageModel.defaultChip
            onTapped: pageModel.chooseDefaultRoute()
        }
    }

    MwRow {
        objectName: "killSwitchRow"
        width: parent ? parent.width : 0
        minimumHeight: 56
        color: MwTheme.pal.surface
        rowRole: RowRole.Checkable
        value: pageModel.killSwitchOn
        semanticsLabel: ExitTexts.exitKillAll
        interactive: true
        onTapped: pageModel.toggleKillSwitches()
        Item {
            width: parent ? parent.width : 0
            height: Math.max(killText.implicitHeight, 24)
            Column {
                id: killText
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 36
                anchors.verticalCenter: parent.verticalCenter
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: ExitTexts.exitKillAll
                    font: MwTheme.body(14, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: ExitTexts.exitKillAllBody
                    font: MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                }
            }
            MwCheckVisual {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checked: pageModel.killSwitchOn
            }
        }
    }
}
