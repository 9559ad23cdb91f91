import QtQuick
import Marrowin.Ui

// One row of the expanded sidebar: a row of SidebarModel's entries.
SidebarEntry {
    id: root
    required property string badge
    required property int badgeTone
    required property bool badgeMono
    // The label's colour, which a badge without a tone of its own takes.
    readonly property color labelColour: active ? MwTheme.pal.text : MwTheme.pal.textSoft

    objectName: "navItem" + dest
    fillWidth: true

    MwIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        icon: root.icon || "none"
        size: 18
        color: root.ink
    }
    MwText {
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: badge.visible ? badge.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        font: MwTheme.body(14, root.active ? 700 : 500)
        color: root.labelColour
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    NavBadge {
        id: badge
        objectName: "navBadge"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: text.length > 0
        text: root.badge
        monospace: root.badgeMono
        textColor: root.badgeTone === Tone.Neutral ? root.labelColour
                                                  : MwTheme.badgeText(MwTheme.pal, root.badgeTone)
        background: MwTheme.badgeTint(MwTheme.pal, root.badgeTone)
    }
}
