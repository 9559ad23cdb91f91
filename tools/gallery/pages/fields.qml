import QtQuick
import Marrowin.Ui

// Text fields: plain, technical (Arabic page too), obscured, error, search.
Item {
    implicitWidth: 520
    implicitHeight: column.implicitHeight
    readonly property bool ar: MwTheme.rtl

    Column {
        id: column
        width: parent.width
        spacing: 14

        MwTextField {
            // Shown focused (the gallery poses it).
            objectName: "pose.focus"
            width: parent.width
            label: ar ? "اسم الجهاز" : "Device name"
            text: ar ? "حاسوب المكتب" : "Office PC"
            helperText: ar ? "يظهر لأصدقائك" : "Shown to your friends"
        }
        MwTextField {
            width: parent.width
            label: ar ? "عنوان الخادم" : "Server address"
            text: "https://mesh.example.net:8443/api"
            technical: true
        }
        MwTextField {
            width: parent.width
            label: ar ? "كلمة المرور" : "Password"
            text: "hunter22"
            obscure: true
            hint: ar ? "كلمة المرور" : "Password"
        }
        MwTextField {
            id: bad
            width: parent.width
            label: ar ? "المنفذ" : "Port"
            text: "99999"
            technical: true
            errorText: ar ? "المنفذ بين ١ و٦٥٥٣٥" : "Port must be between 1 and 65535"
        }
        MwTextField {
            width: parent.width
            label: ar ? "رمز الدعوة" : "Invite code"
            hint: ar ? "اختياري" : "Optional"
        }
        MwSearchField { width: parent.width; hint: ar ? "ابحث عن جهاز" : "Search devices" }
        MwSearchField { width: parent.width; text: "laptop"; bordered: false; background: MwTheme.pal.surfaceInset }
    }
}
