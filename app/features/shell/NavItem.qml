import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// One row of the expanded sidebar.
MwPressable {
    id: root
    property var entry: ({})
    readonly property bool active: entry.active === true
    readonly property color tint: entry.gaming ? MwTheme.pal.violet : MwTheme.pal.cyan
    readonly property color ink: active ? (entry.gaming ? MwTheme.pal.violetText : MwTheme.pal.cyanText)
                                        : MwTheme.pal.textSoft

    objectName: "navItem" + entry.dest
    button: true
    semanticsLabel: entry.label || ""
    selected: active
    excludeSemantics: true
    fillWidth: true

    Item {
        implicitWidth: 200
        implicitHeight: 40

        MwFocusRing { target: box; states: root.interactionStates }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: 10
            color: root.active ? MwTheme.alpha(root.tint, 0.14)
                               : (root.hovered || root.pressed
                                  ? MwKit.stateColor(MwTheme.pal, MwTheme.pal.chrome, root.interactionStates)
                                  : "transparent")
        }
        MwIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            icon: root.entry.icon || "none"
            size: 18
            color: root.ink
        }
        MwText {
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: badge.visible ? badge.left : parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.entry.label || ""
            textFormat: Text.PlainText
            font: MwTheme.body(14, root.active ? 700 : 500)
            color: root.active ? MwTheme.pal.text : MwTheme.pal.textSoft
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
            text: root.entry.badge || ""
            monospace: !MwTheme.rtl || /^[0-9]+$/.test(text)
            textColor: {
                switch (root.entry.badgeTone) {
                case "green": return MwTheme.pal.greenText
                case "cyan": return MwTheme.pal.cyanText
                case "violet": return MwTheme.pal.violetText
                case "violetStrong": return MwTheme.pal.onViolet
                default: return root.ink
                }
            }
            background: {
                switch (root.entry.badgeTone) {
                case "cyan": return MwTheme.alpha(MwTheme.pal.cyan, 0.16)
                case "violet": return MwTheme.alpha(MwTheme.pal.violet, 0.18)
                case "violetStrong": return MwTheme.pal.violet
                default: return "transparent"
                }
            }
        }
    }
}
