import QtQuick
import Marrowin.Ui

// A plain (not an error) snack, as a success message shows it.
Item {
    implicitWidth: 852
    implicitHeight: 200
    Rectangle {
        anchors.fill: parent
        color: MwTheme.pal.surface
        radius: 12
    }
    FeedbackHost {}
    Component.onCompleted: Qt.callLater(function() {
        Feedback.showSnack(MwTheme.rtl ? "تم نسخ العنوان" : "Address copied", false)
    })
}
