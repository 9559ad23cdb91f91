import QtQuick
import QtQuick.Templates as T
import Marrowin.Ui

// One entry of an MwMenu: its text, tinted while hovered or pressed; red
// when `destructive` (an entry that removes something).
T.MenuItem {
    id: item
    property bool destructive: false
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    font: MwTheme.body(MwTheme.menuFontSize)

    contentItem: MwText {
        text: item.text
        textFormat: Text.PlainText
        font: item.font
        color: !item.enabled ? MwTheme.pal.textMuted
             : item.destructive ? MwTheme.pal.redText : MwTheme.pal.text
        // A menu sits in the window's overlay, outside the page's mirroring.
        horizontalAlignment: AppLanguage.rtl ? Text.AlignRight : Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 40
        radius: 8
        color: item.down ? MwTheme.alpha(MwTheme.pal.text, 0.06)
             : item.highlighted || item.hovered ? MwTheme.alpha(MwTheme.pal.text, 0.04)
             : "transparent"
        // Reached by the keyboard (a hover focuses the entry too, for
        // another reason): the focus ring's colour, inside the menu's edge.
        Rectangle {
            anchors.fill: parent
            visible: item.activeFocus && (item.focusReason === Qt.TabFocusReason
                                          || item.focusReason === Qt.BacktabFocusReason)
            radius: 8
            color: "transparent"
            border.width: 2
            border.color: MwKit.focusColor(MwTheme.pal)
        }
    }
}
