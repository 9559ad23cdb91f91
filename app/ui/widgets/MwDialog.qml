import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Marrowin.Ui

// The body of every dialog: a title, the body view and the actions, in a
// box no wider than `maxWidth` (and 20 px inside the window), scrolling when
// taller than the window.
Rectangle {
    id: dialog
    property string title
    default property alias body: bodyHolder.data
    property alias actions: actionRow.data
    property real maxWidth: 400
    readonly property real naturalHeight: column.implicitHeight + 48
    // What Enter runs in a form: the last filled (primary or gaming) action.
    // Qt 6.4's compiler reads an item list's entries as untyped values.
    // qmllint disable compiler
    readonly property Item primaryAction: {
        var items = actionRow.children
        for (var i = items.length - 1; i >= 0; --i) {
            var button = items[i] as MwButton
            if (button && (button.kind === ButtonKind.Primary || button.kind === ButtonKind.Gaming))
                return button
        }
        return null
    }
    // qmllint enable compiler

    // The room it may take: a route's frame (the content area, under the
    // window's title bar) holds the Loader that made it; elsewhere the window.
    readonly property Item area: (parent as Loader) !== null ? parent.parent : null
    readonly property real roomWidth: area !== null && area.width > 0 ? area.width : Window.width
    readonly property real roomHeight: area !== null && area.height > 0 ? area.height : Window.height

    width: roomWidth > 0 ? Math.min(maxWidth, roomWidth - 40) : maxWidth
    height: roomHeight > 0 ? Math.min(naturalHeight, roomHeight - 40) : naturalHeight
    color: MwTheme.pal.surface
    radius: 20
    border.width: 1
    border.color: MwTheme.pal.border

    // Enter anywhere in the dialog but on a button (which takes its own
    // Enter) runs the primary action, as long as it can act. Qt 6.4's
    // compiler does not know the key event's type.
    // qmllint disable compiler
    function submit(event: KeyEvent) {
        var action = dialog.primaryAction as MwButton
        event.accepted = action !== null && action.visible && action.enabled
        if (event.accepted) action.activate()
    }
    // qmllint enable compiler
    Keys.onReturnPressed: event => dialog.submit(event)
    Keys.onEnterPressed: event => dialog.submit(event)

    // Taps on the dialog never reach the barrier behind it.
    MouseArea { anchors.fill: parent }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // In the dialog's padding at the end edge, clear of the body's
        // controls.
        T.ScrollBar.vertical: MwScrollBar {
            objectName: "dialogScrollBar"
            parent: dialog
            anchors.right: parent.right
            anchors.rightMargin: (24 - width) / 2
            anchors.top: parent.top
            anchors.topMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
        }

        Column {
            id: column
            width: parent.width
            MwText {
                width: parent.width
                text: dialog.title
                // Start-aligned whatever the text; mirrored in right-to-left pages.
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: MwTheme.displayIn(MwTheme.rtl, 20)
                lineHeightMode: Text.FixedHeight
                lineHeight: MwTheme.lineHeight(font.pixelSize, MwTheme.displayLineHeight)
                color: MwTheme.pal.text
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 14 }
            Item {
                id: bodyHolder
                width: parent.width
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
                function fit(): void { MwKit.fitWidth(bodyHolder, width) }
            }
            Item { width: 1; height: 20; visible: actionRow.children.length > 0 }
            ActionWrap {
                id: actionRow
                width: parent.width
                spacing: 10
            }
        }
    }
}
