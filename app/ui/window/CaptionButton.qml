import QtQuick
import Marrowin.Ui
import Marrowin.Window

// One caption button of the title bar: a 46 by 36 box with its glyph.
Item {
    id: button
    property int glyph: GlyphPainter.Minimize
    property string label
    property bool windowActive: true
    property bool closeButton: false
    // Set by the pointer; the gallery sets them to show a state.
    property bool hovered: false
    property bool pressed: false
    // The gallery turns the fade off to show a state at once.
    property bool fade: true
    signal tapped()

    width: TitleBarStyle.buttonWidth
    height: TitleBarStyle.barHeight
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.ignored: !visible
    Accessible.onPressAction: button.tapped()

    Rectangle {
        objectName: "captionFill"
        anchors.fill: parent
        color: TitleBarStyle.buttonFill(MwTheme.pal, button.closeButton, button.hovered, button.pressed)
        Behavior on color {
            enabled: button.fade
            ColorAnimation { duration: TitleBarStyle.fadeMs }
        }
    }
    GlyphPainter {
        objectName: "captionGlyph"
        anchors.centerIn: parent
        width: TitleBarStyle.glyphSize
        height: TitleBarStyle.glyphSize
        glyph: button.glyph
        color: TitleBarStyle.glyphColor(MwTheme.pal, button.closeButton, button.hovered,
                                        button.pressed, button.windowActive)
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: button.hovered = true
        onExited: { button.hovered = false; button.pressed = false }
        onPressed: button.pressed = true
        onReleased: button.pressed = false
        onCanceled: button.pressed = false
        onClicked: button.tapped()
    }
}
