import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Devices

// The phone device page's bar with Share.
MobileBottomBar {
    id: bar
    required property MobileDeviceScreenModel model
    topBorder: true
    MwButton {
        objectName: "shareButton"
        width: parent.width
        label: DevicesTexts.devShare
        icon: "share"
        kind: ButtonKind.Primary
        expand: true
        onTapped: bar.model.share()
    }
}
