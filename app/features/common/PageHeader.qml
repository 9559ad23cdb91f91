import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common

// The top of a desktop page: the title (size 28) with its subtitle, and the
// page's actions beside it when the header gets at least 720 px, below it
// otherwise. `inline` puts the subtitle beside the title.
//     PageHeader { title: ...; subtitle: MwText { ... }; actions: [MwButton { ... }] }
Item {
    id: header
    property string title
    property alias subtitle: subtitleSlot.data
    property alias actions: actionFlow.data
    property bool inline: false
    readonly property bool hasActions: actionFlow.children.length > 0
    readonly property bool beside: hasActions && CommonViews.headerActionsBeside(width)
    // Qt 6.4's compiler reads an item list's entries as untyped values.
    // qmllint disable compiler
    readonly property real actionsWidth: {
        var w = 0
        for (var i = 0; i < actionFlow.children.length; ++i)
            w += actionFlow.children[i].width + (i > 0 ? actionFlow.spacing : 0)
        return w
    }
    // qmllint enable compiler

    implicitWidth: 720
    implicitHeight: !hasActions ? titleBlock.height
                    : beside ? Math.max(titleBlock.height, actionFlow.height)
                    : titleBlock.height + 16 + actionFlow.height

    // Inline, the title and the subtitle share a line 16 apart while both
    // fit, and stand 6 apart on two lines when they do not; stacked, 4 apart.
    Grid {
        id: titleBlock
        objectName: "headerTitleBlock"
        readonly property bool oneLine: header.inline
            && titleText.width + 16 + subtitleSlot.width <= width
        width: header.beside ? Math.max(0, header.width - 16 - actionFlow.width) : header.width
        columns: oneLine ? 2 : 1
        columnSpacing: 16
        rowSpacing: header.inline ? 6 : 4
        verticalItemAlignment: Grid.AlignVCenter
        x: header.beside && header.LayoutMirroring.enabled ? header.width - width : 0
        anchors.verticalCenter: header.beside ? header.verticalCenter : undefined
        PageTitle {
            id: titleText
            size: 28
            text: header.title
            width: header.inline ? Math.min(implicitWidth, titleBlock.width) : titleBlock.width
        }
        Item {
            id: subtitleSlot
            width: header.inline ? Math.min(childrenRect.width, titleBlock.width) : titleBlock.width
            height: childrenRect.height
            // Stacked, the subtitle takes the block's width so it starts at
            // the start edge in either direction.
            onWidthChanged: fit()
            onChildrenChanged: fit()
            function fit(): void {
                if (!header.inline) MwKit.fitWidth(subtitleSlot, width)
            }
        }
    }

    Flow {
        id: actionFlow
        objectName: "headerActions"
        visible: header.hasActions
        spacing: 10
        width: header.beside ? Math.min(header.actionsWidth, header.width / 2) : header.width
        x: header.beside && !header.LayoutMirroring.enabled ? header.width - width : 0
        y: header.beside ? (header.height - height) / 2 : titleBlock.height + 16
    }
}
