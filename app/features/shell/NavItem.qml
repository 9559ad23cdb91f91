import QtQuick
import Marrowin.Ui

// One row of the expanded sidebar: a row of SidebarModel's entries.
MwPressable {
    id: root
    required property int dest
    required property string icon
    required property string label
    required property bool active
    required property bool gaming
    required property string badge
    required property int badgeTone
    required property bool badgeMono
    readonly property color tint: gaming ? MwTheme.pal.violet : MwTheme.pal.cyan
    readonly property color ink: active ? (gaming ? MwTheme.pal.violetText : MwTheme.pal.cyanText)
                                        : MwTheme.pal.textSoft
    // The label's colour, which a badge without a tone of its own takes.
    readonly property color labelColour: active ? MwTheme.pal.text : MwTheme.pal.textSoft

    objectName: "navItem" + dest
    button: true
    semanticsLabel: label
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
            // Light enough that the inks on it keep 4.5:1.
            color: root.active ? MwTheme.alpha(root.tint, 0.10)
                               : (root.hovered || root.pressed
                                  ? MwKit.stateColor(MwTheme.pal, MwTheme.pal.chrome, root.interactionStates)
                                  : "transparent")
        }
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
}
