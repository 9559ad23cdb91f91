// The window's system menu, in the platform's own menu, opened at the
// pointer. The window host gives the labels and the state, and acts on the
// choice.
import QtQml
import Qt.labs.platform as Platform

Platform.Menu {
    id: menu

    required property string restoreText
    required property string minimizeText
    required property string maximizeText
    required property string closeText
    required property bool maximized

    // "restore", "minimize", "maximize" or "close".
    signal chosen(string action)

    // At the pointer.
    function popUp() {
        menu.open();
    }

    Platform.MenuItem {
        text: menu.restoreText
        enabled: menu.maximized
        onTriggered: menu.chosen("restore")
    }
    Platform.MenuItem {
        text: menu.minimizeText
        onTriggered: menu.chosen("minimize")
    }
    Platform.MenuItem {
        text: menu.maximizeText
        enabled: !menu.maximized
        onTriggered: menu.chosen("maximize")
    }
    Platform.MenuSeparator {}
    Platform.MenuItem {
        text: menu.closeText
        onTriggered: menu.chosen("close")
    }
}
