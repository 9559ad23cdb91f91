import QtQuick
import QtQuick.Templates as T
import Marrowin.Ui

// A pop-up menu: its items on a bordered surface in body text.
T.Menu {
    id: menu
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 6
    delegate: MwMenuItem {}

    // Once the menu closes, the focus goes back to the control that had it
    // (the one that opened the menu), unless what was chosen put it
    // somewhere else.
    property Item focusBefore: null
    onAboutToShow: focusBefore = menu.contentItem ? menu.contentItem.Window.activeFocusItem : null
    onClosed: {
        var before = focusBefore
        focusBefore = null
        if (!before) return
        var now = before.Window.activeFocusItem
        if (now === null || now === before.Window.contentItem) before.forceActiveFocus()
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: false
        clip: true
        currentIndex: menu.currentIndex
    }

    background: Rectangle {
        objectName: "menuBackground"
        implicitWidth: 200
        color: MwTheme.menuBackground
        radius: MwTheme.menuRadius
        border.width: 1
        border.color: MwTheme.menuBorder
        // A press on the menu's margin stays in the menu: the popup itself
        // lets it through to what lies under it.
        MouseArea { anchors.fill: parent }
    }
}
