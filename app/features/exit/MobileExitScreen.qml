import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Exit

// The phone exit page: the per-app card, the exits to pick from (own, then
// friends'), who uses the user's exits, the LAN row and the button that
// applies the picked exit.
MobilePage {
    id: page
    property alias model: pageModel
    property PruvelStore store: PruvelScope.store
    objectName: "MobileExitScreen"
    title: ExitTexts.exitNodesTitle
    gap: 12
    refreshable: true
    refreshing: page.store ? page.store.refreshing : false
    onRefresh: pageModel.refresh()

    MobileExitScreenModel {
        id: pageModel
        store: page.store
    }

    // MobilePage's Loader creates it, and a Loader's component is not bound
    // in Qt 6.4, so it cannot read this file's ids without the interpreter.
    bottomBar: Component { ExitApplyBar { model: pageModel } } // qmllint disable unqualified compiler

    MwRow {
        objectName: "perAppCard"
        width: parent ? parent.width : 0
        minimumHeight: 56
        color: MwTheme.pal.cyanSurface
        borderColor: MwTheme.pal.cyanBorder
        semanticsLabel: ExitTexts.exitPerAppTitle
        interactive: true
        onTapped: pageModel.openPerApp()
        Item {
            width: parent ? parent.width : 0
            height: 36
            MwIcon {
                id: gridIcon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                size: 22
                icon: "grid"
                color: MwTheme.pal.cyanText
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: gridIcon.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 28
                MwText {
                    objectName: "perAppTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    text: ExitTexts.exitPerAppTitle
                    font: MwTheme.body(15, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "perAppSummary"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: pageModel.perAppSummary
                    font: MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                    elide: Text.ElideRight
                }
            }
            MwIcon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: 18
                icon: "chevronRight"
                color: MwTheme.pal.textMuted
            }
        }
    }

    EmptyNote {
        visible: pageModel.noExits
        width: parent ? parent.width : 0
        text: ExitTexts.exitNoExits
    }

    ExitSection {
        visible: pageModel.ownExits.count > 0
        width: parent ? parent.width : 0
        label: ExitTexts.exitMyDevices
        rows: pageModel.ownExits
        onPicked: id => pageModel.select(id)
    }
    ExitSection {
        visible: pageModel.sharedExits.count > 0
        width: parent ? parent.width : 0
        label: ExitTexts.exitSharedByFriends
        rows: pageModel.sharedExits
        onPicked: id => pageModel.select(id)
    }

    UsageSection {
        width: parent ? parent.width : 0
        rows: pageModel.usages
        onStop: key => pageModel.stop(key)
    }

    MwRow {
        objectName: "lanRow"
        width: parent ? parent.width : 0
        visible: pageModel.showLan
        minimumHeight: 48
        color: MwTheme.pal.surface
        rowRole: RowRole.Checkable
        value: pageModel.lanAllowed
        semanticsLabel: ExitTexts.exitAllowLan
        interactive: true
        onTapped: pageModel.toggleLan()
        Item {
            width: parent ? parent.width : 0
            height: Math.max(lanText.implicitHeight, 24)
            Column {
                id: lanText
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.rightMargin: 36
                anchors.verticalCenter: parent.verticalCenter
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: ExitTexts.exitAllowLan
                    font: MwTheme.body(14, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "lanSubtitle"
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: pageModel.lanAllowed ? ExitTexts.exitLanOn : ExitTexts.exitLanOff
                    font: MwTheme.body(12)
                    color: MwTheme.pal.textMuted
                }
            }
            MwCheckVisual {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                checked: pageModel.lanAllowed
            }
        }
    }
}
