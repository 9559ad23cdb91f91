import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Exit

// The phone per-app page's bar with Add apps.
MobileBottomBar {
    id: bar
    required property MobileExitAppsScreenModel model
    MwButton {
        objectName: "addApps"
        width: parent.width
        expand: true
        buttonHeight: 52
        fontSize: 16
        fontWeight: 700
        kind: ButtonKind.OutlineCyan
        icon: "plus"
        label: ExitTexts.exitAddApps
        onTapped: bar.model.addApps()
    }
}
