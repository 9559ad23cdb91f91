import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Common
import Marrowin.Features.Exit

// The desktop exit page: the mode switch, the card of the mode, and the
// aside with the available exits, the friends using the user's exits, the
// public address per app and the notes.
Item {
    id: page
    property alias model: pageModel
    property PruvelStore store: PruvelScope.store
    objectName: "DesktopExitScreen"

    DesktopExitScreenModel {
        id: pageModel
        store: page.store
    }

    DesktopPage {
        anchors.fill: parent
        gap: 20

        PageHeader {
            title: ExitTexts.exitNodesTitle
            subtitle: MwText {
                width: parent ? parent.width : 0
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: ExitTexts.exitSubtitle
                font: MwTheme.body(14)
                color: MwTheme.pal.textMuted
            }
            actions: [
                MwSegmented {
                    objectName: "exitModeSwitch"
                    segments: pageModel.modes
                    selected: pageModel.mode
                    segmentedStyle: SegmentStyle.Accent
                    fontSize: 14
                    semanticsLabel: ExitTexts.exitModeLabel
                    onPicked: value => pageModel.pickMode(value)
                }
            ]
        }

        FlexWrap {
            gap: 20
            topAligned: true

            FlexItem {
                flex: 2.2
                minWidth: 560
                Loader {
                    sourceComponent: pageModel.mode === ExitChoice.PerApp ? rulesCard
                                     : pageModel.mode === ExitChoice.WholeDevice ? wholeDeviceCard : offCard
                }
            }
            FlexItem {
                flex: 1
                minWidth: 300
                ExitAside { model: pageModel }
            }
        }
    }

    Component {
        id: offCard
        MwCard {
            objectName: "exitOffCard"
            Column {
                width: parent.width
                spacing: 6
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    text: ExitTexts.exitOffTitle
                    font: MwTheme.body(16, 600)
                    color: MwTheme.pal.text
                }
                MwText {
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: ExitTexts.exitOffBody
                    font: MwTheme.body(14)
                    color: MwTheme.pal.textMuted
                }
            }
        }
    }

    // A Loader's component is not bound in Qt 6.4, so it cannot read this
    // file's ids without the interpreter.
    Component { id: wholeDeviceCard; WholeDeviceCard { model: pageModel } } // qmllint disable unqualified compiler

    Component { id: rulesCard; AppRulesCard { model: pageModel } } // qmllint disable unqualified compiler
}
