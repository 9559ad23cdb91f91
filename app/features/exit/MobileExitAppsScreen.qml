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

    // MobilePage's Loader creates it, and a Loader's component is not bound
    // in Qt 6.4, so it cannot read this file's ids without the interpreter.
    bottomBar: Component { AddAppsBar { model: pageModel } } // qmllint disable unqualified compiler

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

    RuleSection {
        width: parent ? parent.width : 0
        rows: pageModel.rules
        onChooseRoute: key => pageModel.chooseRoute(key)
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
