import QtQuick
import Marrowin.Ui

// A list row. A plain box unless `interactive`; then a pressable row that
// emits `tapped()` and whose fill takes the hover and press tint (a transparent row tints as the
// surface). Checked, selected and toggled rows report that role instead of
// a button.
Item {
    id: row
    default property alias content: holder.data
    property color color: "transparent"
    property real minimumHeight: 44
    property real padding: 12
    property real radius: 14
    property color borderColor: "transparent"
    property string semanticsLabel: ""
    property var selected: undefined
    property var checked: undefined
    property var toggled: undefined
    property bool inMutuallyExclusiveGroup: false
    property bool interactive: false
    readonly property bool hasRoleFlag: selected !== undefined || checked !== undefined
                                        || toggled !== undefined
    signal tapped()

    implicitWidth: holder.implicitWidth + 2 * padding
    implicitHeight: Math.max(minimumHeight, holder.implicitHeight + 2 * padding)
    Accessible.role: interactive ? Accessible.NoRole : Accessible.Grouping
    Accessible.name: interactive ? "" : semanticsLabel

    MwPressable {
        id: press
        objectName: "rowPressable"
        anchors.fill: parent
        visible: row.interactive
        interactive: row.interactive
        button: !row.hasRoleFlag
        semanticsLabel: row.semanticsLabel
        selected: row.selected === true
        checkable: row.checked !== undefined
        toggle: row.toggled !== undefined
        checked: row.checked === true
        toggled: row.toggled === true
        inMutuallyExclusiveGroup: row.inMutuallyExclusiveGroup
        fillWidth: true
        alignStart: true
        minimumHeight: 44
        onTapped: row.tapped()
        Item { width: press.width; height: press.height }
    }
    MwFocusRing { target: box; states: press.interactionStates }
    Rectangle {
        id: box
        anchors.fill: parent
        radius: row.radius
        border.width: row.borderColor.a > 0 ? 1 : 0
        border.color: row.borderColor
        color: row.interactive && (press.hovered || press.pressed)
               ? MwKit.stateColor(MwTheme.pal, row.color.a > 0 ? row.color : MwTheme.pal.surface,
                                  press.interactionStates)
               : row.color
        Item {
            id: holder
            x: row.padding
            width: parent.width - 2 * row.padding
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: childrenRect.width
            implicitHeight: {
                let h = 0
                for (let i = 0; i < children.length; ++i) {
                    const c = children[i]
                    h = Math.max(h, c.implicitHeight > 0 ? c.implicitHeight : c.height)
                }
                return h
            }
            height: implicitHeight
            onWidthChanged: fit()
            onChildrenChanged: fit()
            function fit() {
                for (let i = 0; i < children.length; ++i) children[i].width = width
            }
        }
    }
}
