pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Exit

// The exit page's card for the whole device: the exits to route through,
// one of them chosen.
MwCard {
    id: whole
    required property DesktopExitScreenModel model
    objectName: "wholeDeviceCard"
    semanticsLabel: ExitTexts.exitThrough
    Column {
        width: parent.width
        spacing: 8
        MwText {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            textFormat: Text.PlainText
            text: ExitTexts.exitThrough
            font: MwTheme.body(16, 600)
            color: MwTheme.pal.text
        }
        MwText {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: ExitTexts.exitThroughBody
            font: MwTheme.body(14)
            color: MwTheme.pal.textMuted
        }
        Item { width: 1; height: 4 }
        EmptyNote {
            visible: whole.model.exits.count === 0
            width: parent.width
            text: ExitTexts.exitNoExits
        }
        Repeater {
            model: whole.model.exits
            ExitRow {
                id: exitRow
                objectName: "wholeExit_" + exitRow.key
                width: whole.width - 36
                minimumHeight: 56
                restColor: MwTheme.pal.surfaceInset
                onTapped: whole.model.chooseExit(exitRow.key)
            }
        }
    }
}
