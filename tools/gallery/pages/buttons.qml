import QtQuick
import Marrowin.Ui

// Buttons in every kind and state, icon buttons with counts, links.
Item {
    implicitWidth: 900
    implicitHeight: column.implicitHeight

    readonly property var kinds: [
        {name: "primary", kind: ButtonKind.Primary}, {name: "gaming", kind: ButtonKind.Gaming},
        {name: "outline", kind: ButtonKind.Outline},
        {name: "outlineViolet", kind: ButtonKind.OutlineViolet},
        {name: "outlineCyan", kind: ButtonKind.OutlineCyan}, {name: "danger", kind: ButtonKind.Danger},
        {name: "ghost", kind: ButtonKind.Ghost}]
    readonly property bool ar: MwTheme.rtl

    Column {
        id: column
        width: parent.width
        spacing: 14

        Repeater {
            model: kinds
            Row {
                spacing: 12
                MwText {
                    width: 110
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.name
                    font: MwTheme.mono(12)
                    color: MwTheme.pal.textMuted
                }
                MwButton { kind: modelData.kind; label: ar ? "اتصال" : "Connect" }
                MwButton { kind: modelData.kind; label: ar ? "إضافة جهاز" : "Add device"; icon: "plus" }
                MwButton { kind: modelData.kind; label: ar ? "معطّل" : "Disabled"; icon: "plus"; interactive: false }
                MwButton { kind: modelData.kind; label: ar ? "جارٍ الحفظ" : "Saving"; loading: true }
                MwButton { kind: modelData.kind; label: ar ? "صغير" : "Small"; buttonHeight: 32; fontSize: 13; icon: "refresh" }
            }
        }
        Row {
            spacing: 12
            MwButton { label: ar ? "كبير 52" : "Large 52"; buttonHeight: 52; icon: "arrowRight" }
            MwButton { label: ar ? "ممتد" : "Expanded"; expand: true; width: 300; kind: ButtonKind.Outline }
            MwButton {
                width: 160
                label: ar ? "اسم طويل جداً لا يتسع للزر" : "A very long label that cannot fit"
                kind: ButtonKind.OutlineCyan
            }
        }
        Row {
            spacing: 12
            MwIconButton { icon: "bell"; label: "Notifications"; count: 0 }
            MwIconButton { icon: "bell"; label: "Notifications"; count: 99 }
            MwIconButton { icon: "bell"; label: "Notifications"; count: 100 }
            MwIconButton { icon: "sidebar"; label: "Sidebar"; borderColor: MwTheme.pal.textMuted }
            MwIconButton { icon: "chevronRight"; label: "Next"; boxSize: 34; iconSize: 16; radius: 8 }
            MwLink { text: ar ? "نسيت كلمة المرور؟" : "Forgot password?" }
            MwLink { text: ar ? "رابط ملوّن" : "Cyan link"; color: MwTheme.pal.cyanText }
        }
    }
}
