import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Exit

// The phone exit page's bar with the button that applies the picked exit
// (or stops the one in use).
MobileBottomBar {
    id: bar
    required property MobileExitScreenModel model
    MwButton {
        objectName: "exitButton"
        width: parent.width
        expand: true
        buttonHeight: 52
        fontSize: 16
        fontWeight: 700
        kind: bar.model.buttonStops ? ButtonKind.Outline : ButtonKind.Primary
        label: bar.model.buttonLabel
        interactive: bar.model.buttonEnabled
        onTapped: bar.model.press()
    }
}
