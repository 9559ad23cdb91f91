// The notification-area icon and its menu, as the tray host's state gives
// them. Only loaded where the platform has a tray.
pragma ComponentBehavior: Bound
import QtQml
import Qt.labs.platform as Platform
import Marrowin.Desktop

Platform.SystemTrayIcon {
    id: tray

    required property QtTrayHost host

    visible: true
    tooltip: host.tooltip
    icon.source: host.iconSource
    onActivated: reason => {
        if (reason === Platform.SystemTrayIcon.Trigger
                || reason === Platform.SystemTrayIcon.DoubleClick)
            tray.host.activate()
    }

    menu: Platform.Menu {
        id: menu
    }

    // One entry per item of the last update, in order.
    property Instantiator entries: Instantiator {
        model: tray.host.items
        delegate: Platform.MenuItem {
            id: item
            required property string key
            required property string label
            // The item's own properties, given by the roles of those names.
            required separator
            required enabled
            required checkable
            required checked

            text: item.label
            onTriggered: tray.host.choose(item.key)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
