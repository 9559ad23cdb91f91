import QtQuick
import Marrowin.Ui

// A list row. A plain box unless `interactive`; then a pressable row that
// emits `tapped()` and whose fill takes the hover and press tint (a transparent
// row tints as the surface). `rowRole` says what the row is (a button unless
// set: a selectable, checkable or toggle row) and `value` whether it is
// selected, checked or on.
Item {
    id: row
    default property alias content: holder.data
    property color color: "transparent"
    property real minimumHeight: 44
    property real padding: 12
    property real radius: 14
    property color borderColor: "transparent"
    property string semanticsLabel: ""
    property int rowRole: RowRole.Button
    property bool value: false
    property bool inMutuallyExclusiveGroup: false
    property bool interactive: false
    signal tapped()

    implicitWidth: holder.implicitWidth + 2 * padding
    implicitHeight: Math.max(minimumHeight, holder.implicitHeight + 2 * padding)
    // A plain row is one container named by its label; a pressable row is
    // its pressable, which holds the content, so the row is read once.
    Accessible.role: Accessible.Grouping
    Accessible.name: semanticsLabel
    Accessible.ignored: interactive || !visible

    MwPressable {
        id: press
        objectName: "rowPressable"
        anchors.fill: parent
        visible: row.interactive
        interactive: row.interactive
        button: row.rowRole === RowRole.Button
        semanticsLabel: row.semanticsLabel
        selected: row.rowRole === RowRole.Selectable && row.value
        checkable: row.rowRole === RowRole.Checkable
        toggle: row.rowRole === RowRole.Toggle
        checked: row.rowRole === RowRole.Checkable && row.value
        toggled: row.rowRole === RowRole.Toggle && row.value
        inMutuallyExclusiveGroup: row.inMutuallyExclusiveGroup
        fillWidth: true
        alignStart: true
        minimumHeight: 44
        onTapped: row.tapped()
        // The pressable sizes its content to the content's implicit size.
        Item {
            id: face
            implicitWidth: row.width
            implicitHeight: row.height
            MwFocusRing { target: box; states: press.interactionStates }
        }
    }
    // Inside the pressable while the row acts; in the row itself otherwise,
    // where a disabled pressable would disable the controls it holds.
    Rectangle {
        id: box
        parent: row.interactive ? face : row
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
            // Qt 6.4's compiler reads an item list's entries as untyped values.
            // qmllint disable compiler
            implicitHeight: {
                var h = 0
                for (var i = 0; i < children.length; ++i) {
                    var c = children[i]
                    h = Math.max(h, c.implicitHeight > 0 ? c.implicitHeight : c.height)
                }
                return h
            }
            // qmllint enable compiler
            height: implicitHeight
            onWidthChanged: fit()
            onChildrenChanged: fit()
            function fit(): void { MwKit.fitWidth(holder, width) }
        }
    }
}
