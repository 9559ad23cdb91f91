import QtQuick
import Marrowin.Ui
import Marrowin.Window

// The app's own title bar: logo and name on a drag area, the caption
// buttons at the end of the reading direction, and (while not maximised)
// resize zones along the top edge at fixed physical positions.
Rectangle {
    id: bar
    objectName: "windowTitleBar"
    property WindowChrome chrome: null
    readonly property bool windowActive: chrome ? chrome.active : true
    readonly property bool maximized: chrome ? chrome.maximized : false

    implicitHeight: TitleBarStyle.barHeight
    color: MwTheme.pal.chrome

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: MwTheme.pal.divider
    }

    Item {
        id: dragArea
        objectName: "titleBarDragArea"
        anchors { left: parent.left; right: captions.left; top: parent.top; bottom: parent.bottom }

        Row {
            anchors { left: parent.left; leftMargin: TitleBarStyle.startInset; verticalCenter: parent.verticalCenter }
            spacing: TitleBarStyle.logoGap

            PruvelLogo {
                objectName: "titleBarLogo"
                anchors.verticalCenter: parent.verticalCenter
                size: TitleBarStyle.logoSize
                animate: false
                opacity: TitleBarStyle.logoOpacity(bar.windowActive)
            }
            MwText {
                objectName: "titleBarName"
                anchors.verticalCenter: parent.verticalCenter
                LayoutMirroring.enabled: false
                text: TitleBarStyle.productName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: MwTheme.body(TitleBarStyle.nameSize, TitleBarStyle.nameWeight)
                color: TitleBarStyle.nameColor(MwTheme.pal, bar.windowActive)
            }
        }

        DragHandler {
            target: null
            acceptedButtons: Qt.LeftButton
            onActiveChanged: if (active && bar.chrome) bar.chrome.startDrag()
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onDoubleTapped: if (bar.chrome) bar.chrome.toggleMaximize()
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: if (bar.chrome) bar.chrome.systemMenu()
        }
    }

    Row {
        id: captions
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }

        CaptionButton {
            objectName: "captionMinimize"
            glyph: GlyphPainter.Minimize
            label: TitleBarStyle.minimizeLabel
            windowActive: bar.windowActive
            onTapped: if (bar.chrome) bar.chrome.minimize()
        }
        // One button for both, so its hover and press survive the switch.
        CaptionButton {
            objectName: bar.maximized ? "captionRestore" : "captionMaximize"
            glyph: bar.maximized ? GlyphPainter.Restore : GlyphPainter.Maximize
            label: bar.maximized ? TitleBarStyle.restoreLabel : TitleBarStyle.maximizeLabel
            windowActive: bar.windowActive
            onTapped: if (bar.chrome) bar.chrome.toggleMaximize()
        }
        CaptionButton {
            objectName: "captionClose"
            glyph: GlyphPainter.Close
            closeButton: true
            label: TitleBarStyle.closeLabel
            windowActive: bar.windowActive
            onTapped: if (bar.chrome) bar.chrome.close()
        }
    }

    // Physical positions: x, not anchors, so Arabic does not move them.
    Loader {
        anchors.fill: parent
        active: !bar.maximized
        // The Loader creates the zones in a context of its own; Qt 6.4's qmllint
        // cannot see that they read this file's ids from there.
        // qmllint disable unqualified compiler
        sourceComponent: Item {
            ResizeZone {
                objectName: "resizeTop"
                edge: "top"
                chrome: bar.chrome
                x: TitleBarStyle.edgeInset
                width: parent.width - 2 * TitleBarStyle.edgeInset
                height: TitleBarStyle.edgeHeight
                cursorShape: Qt.SizeVerCursor
            }
            ResizeZone {
                objectName: "resizeTopLeft"
                edge: "topLeft"
                chrome: bar.chrome
                x: 0
                width: TitleBarStyle.cornerWidth
                height: TitleBarStyle.cornerHeight
                cursorShape: Qt.SizeFDiagCursor
            }
            ResizeZone {
                objectName: "resizeTopRight"
                edge: "topRight"
                chrome: bar.chrome
                x: parent.width - TitleBarStyle.cornerWidth
                width: TitleBarStyle.cornerWidth
                height: TitleBarStyle.cornerHeight
                cursorShape: Qt.SizeBDiagCursor
            }
        }
        // qmllint enable unqualified compiler
    }
}
