import QtQuick
import Marrowin.Ui
import Marrowin.Features.Devices

// The phone device page's More button and its menu: rename, copy the
// address, ping (not for this device) and remove.
MwIconButton {
    id: more
    required property MobileDeviceScreenModel model
    objectName: "moreButton"
    icon: "more"
    label: DevicesTexts.devMore
    boxSize: 44
    onTapped: menu.open()
    MwMenu {
        id: menu
        objectName: "moreMenu"
        // Under the button, its end edge on the button's.
        y: more.height + 4
        x: more.LayoutMirroring.enabled ? 0 : more.width - width
        MwMenuItem {
            objectName: "menuRename"
            implicitHeight: 48
            text: DevicesTexts.devRename
            onTriggered: more.model.rename()
        }
        MwMenuItem {
            objectName: "menuCopy"
            implicitHeight: 48
            text: DevicesTexts.devCopyIp
            onTriggered: more.model.copyIp()
        }
        MwMenuItem {
            objectName: "menuPing"
            // Not for this device; a hidden entry keeps no room.
            visible: more.model.canPing
            implicitHeight: more.model.canPing ? 48 : 0
            text: DevicesTexts.devPing
            onTriggered: more.model.ping()
        }
        MwMenuItem {
            objectName: "menuRemove"
            implicitHeight: 48
            text: DevicesTexts.devRemoveDevice
            destructive: true
            onTriggered: more.model.remove()
        }
    }
}
