import QtQuick
import Marrowin.Ui

// A card: padded, rounded, filled, with a hairline border. Children take the
// card's inner width and keep their own heights.
Rectangle {
    id: card
    default property alias content: inner.data
    property real padding: 18
    property color background: MwTheme.pal.surface
    property color borderColor: MwTheme.pal.border
    property string semanticsLabel: ""
    property bool clipContent: false

    radius: 18
    color: background
    border.width: borderColor.a > 0 ? 1 : 0
    border.color: borderColor
    clip: clipContent
    implicitWidth: inner.implicitWidth + 2 * padding
    implicitHeight: inner.implicitHeight + 2 * padding
    Accessible.role: semanticsLabel !== "" ? Accessible.Grouping : Accessible.NoRole
    Accessible.name: semanticsLabel
    Accessible.ignored: semanticsLabel === "" || !visible

    Item {
        id: inner
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: card.height - 2 * card.padding
        // Qt 6.4's compiler reads an item list's entries as untyped values.
        // qmllint disable compiler
        implicitWidth: {
            var w = 0
            for (var i = 0; i < children.length; ++i) w = Math.max(w, children[i].implicitWidth)
            return w
        }
        implicitHeight: {
            var h = 0
            for (var i = 0; i < children.length; ++i) {
                var c = children[i]
                h = Math.max(h, c.implicitHeight > 0 ? c.implicitHeight : c.height)
            }
            return h
        }
        // qmllint enable compiler
        onWidthChanged: fit()
        onChildrenChanged: fit()
        function fit(): void { MwKit.fitWidth(inner, width) }
    }
}
