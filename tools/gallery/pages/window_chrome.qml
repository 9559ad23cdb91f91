import QtQuick
import Marrowin.Ui
import Marrowin.Window
import Marrowin.Gallery

// The title bar: active, inactive, maximised, the close button hovered and
// pressed, Minimize hovered; then each caption glyph at 4×.
Column {
    id: page
    property var widths: [760]
    spacing: 14

    component Labelled: Column {
        property alias text: caption.text
        default property alias bar: slot.data
        width: page.width
        spacing: 4
        MwText {
            id: caption
            font: MwTheme.mono(11)
            color: MwTheme.pal.textMuted
        }
        Item { id: slot; width: parent.width; height: TitleBarStyle.barHeight }
    }

    ChromePreview { id: active }
    ChromePreview { id: inactive; active: false }
    ChromePreview { id: maximized; maximized: true }
    ChromePreview { id: hovered }

    Labelled {
        text: "active"
        WindowTitleBar { width: parent.width; chrome: active.chrome }
    }
    Labelled {
        text: "inactive"
        WindowTitleBar { width: parent.width; chrome: inactive.chrome }
    }
    Labelled {
        text: "maximised (Restore, no resize zones)"
        WindowTitleBar { width: parent.width; chrome: maximized.chrome }
    }
    Labelled {
        text: "close hovered, minimize hovered"
        WindowTitleBar {
            id: hoveredBar
            width: parent.width
            chrome: hovered.chrome
            Component.onCompleted: {
                findButton(hoveredBar, "captionClose").hovered = true
                findButton(hoveredBar, "captionMinimize").hovered = true
            }
        }
    }
    Labelled {
        text: "close pressed (85 %), maximize pressed, inactive"
        WindowTitleBar {
            id: pressedBar
            width: parent.width
            chrome: inactive.chrome
            Component.onCompleted: {
                findButton(pressedBar, "captionClose").pressed = true
                findButton(pressedBar, "captionMaximize").pressed = true
            }
        }
    }

    Row {
        spacing: 24
        Repeater {
            model: [GlyphPainter.Minimize, GlyphPainter.Maximize, GlyphPainter.Restore,
                    GlyphPainter.Close]
            Rectangle {
                required property int modelData
                width: 56; height: 56
                color: "transparent"
                border.color: MwTheme.pal.border
                GlyphPainter {
                    anchors.centerIn: parent
                    width: 40; height: 40
                    glyph: parent.modelData
                    color: MwTheme.pal.text
                }
            }
        }
    }

    // The button, with its fade off so the picture shows the state itself.
    function findButton(item, name) {
        if (item.objectName === name) {
            item.fade = false
            return item
        }
        for (let i = 0; i < item.children.length; ++i) {
            const found = findButton(item.children[i], name)
            if (found) return found
        }
        return null
    }
}
