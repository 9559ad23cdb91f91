import QtQuick
import Marrowin.Ui

// A fully rounded choice chip of the create-room dialog: violet, or cyan for
// "Choose a program…".
MwPressable {
    id: root
    property string label
    property bool violet: true
    readonly property color accent: violet ? MwTheme.pal.violet : MwTheme.pal.cyan

    button: true
    semanticsLabel: label
    minimumWidth: 44
    minimumHeight: 44

    Rectangle {
        // As wide as its label in the selected weight, so ticking a chip
        // does not widen it and re-wrap the chips after it.
        implicitWidth: Math.max(chipText.implicitWidth, selectedLabel.implicitWidth) + 28
        implicitHeight: 34
        radius: height / 2
        color: root.selected ? Qt.alpha(root.accent, 0.14) : MwKit.stateColor(MwTheme.pal, MwTheme.pal.surfaceInset, root.interactionStates)
        border.width: 1
        border.color: root.selected ? root.accent : MwTheme.pal.border
        Text {
            id: selectedLabel
            visible: false
            text: root.label
            textFormat: Text.PlainText
            font: MwTheme.body(13, 600)
            Accessible.ignored: true
        }
        MwText {
            id: chipText
            anchors.centerIn: parent
            text: root.label
            textFormat: Text.PlainText
            font: MwTheme.body(13, root.selected ? 600 : 400)
            color: root.selected ? (root.violet ? MwTheme.pal.violetTextStrong : MwTheme.pal.cyanText)
                                 : MwTheme.pal.textSoft
        }
    }
}
