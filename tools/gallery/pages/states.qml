import QtQuick
import Marrowin.Ui

// Interaction states a still picture shows only when posed: hovered, held
// down and keyboard-focused buttons, rows and segments, and the tooltip of a
// hovered icon button. The gallery poses the items named "pose.*".
Item {
    implicitWidth: 860
    implicitHeight: column.implicitHeight
    readonly property bool ar: MwTheme.rtl
    // The theme choices as a view-model gives segments: a list model with
    // `value` and `label` roles.
    ListModel {
        id: themesEn
        ListElement { value: 0; label: "Light" }
        ListElement { value: 1; label: "Dark" }
        ListElement { value: 2; label: "System" }
    }
    ListModel {
        id: themesAr
        ListElement { value: 0; label: "فاتح" }
        ListElement { value: 1; label: "داكن" }
        ListElement { value: 2; label: "النظام" }
    }

    // One line of states, laid from the start edge.
    component Line: Row {
        width: column.width
        spacing: 12
    }

    component Caption: MwText {
        width: 110
        anchors.verticalCenter: parent.verticalCenter
        font: MwTheme.mono(12)
        color: MwTheme.pal.textMuted
        horizontalAlignment: Text.AlignLeft
    }

    Column {
        id: column
        width: parent.width
        spacing: 16

        Line {
            Caption { text: "primary" }
            MwButton { label: ar ? "عادي" : "Rest" }
            MwButton { objectName: "pose.hover"; label: ar ? "تحويم" : "Hovered" }
            MwButton { objectName: "pose.press"; label: ar ? "مضغوط" : "Pressed" }
            MwButton { objectName: "pose.focus"; label: ar ? "مركّز" : "Focused" }
        }
        Line {
            Caption { text: "outline" }
            MwButton { kind: ButtonKind.Outline; label: ar ? "عادي" : "Rest" }
            MwButton { objectName: "pose.hover"; kind: ButtonKind.Outline; label: ar ? "تحويم" : "Hovered" }
            MwButton { objectName: "pose.press"; kind: ButtonKind.Outline; label: ar ? "مضغوط" : "Pressed" }
        }
        Line {
            Caption { text: "ghost" }
            MwButton { kind: ButtonKind.Ghost; label: ar ? "عادي" : "Rest" }
            MwButton { objectName: "pose.hover"; kind: ButtonKind.Ghost; label: ar ? "تحويم" : "Hovered" }
            MwButton { objectName: "pose.press"; kind: ButtonKind.Ghost; label: ar ? "مضغوط" : "Pressed" }
        }
        Line {
            Caption { text: "rows" }
            Repeater {
                model: [{name: "", label: ar ? "عادي" : "Rest"},
                        {name: "pose.hover", label: ar ? "تحويم" : "Hovered"},
                        {name: "pose.press", label: ar ? "مضغوط" : "Pressed"}]
                MwRow {
                    objectName: modelData.name
                    width: 220
                    minimumHeight: 48
                    color: MwTheme.pal.surface
                    borderColor: MwTheme.pal.border
                    interactive: true
                    semanticsLabel: modelData.label
                    MwText {
                        text: modelData.label
                        font: MwTheme.body(14)
                        color: MwTheme.pal.text
                    }
                }
            }
        }
        Line {
            Caption { text: "segments" }
            MwSegmented {
                // The first segment hovered (unselected segments tint only on hover).
                objectName: "pose.hover"
                segmentedStyle: SegmentStyle.NeutralStrong
                segments: ar ? themesAr : themesEn
                selected: 1
                controlHeight: 38
            }
            MwSegmented {
                objectName: "pose.hover"
                property int poseIndex: 2
                segmentedStyle: SegmentStyle.Accent
                segments: ar ? themesAr : themesEn
                selected: 1
                controlHeight: 38
            }
        }
        Line {
            // Room above for the tooltip.
            topPadding: 30
            Caption { text: "tooltip" }
            MwIconButton {
                objectName: "pose.hover"
                icon: "copy"
                label: ar ? "نسخ العنوان" : "Copy address"
                borderColor: MwTheme.pal.border
            }
        }
        Line {
            Caption { text: "menu" }
            Item {
                width: 220
                height: 140
                MwMenu {
                    id: menu
                    MwMenuItem { text: ar ? "إعادة التسمية" : "Rename" }
                    MwMenuItem { text: ar ? "مشاركة" : "Share" }
                    MwMenuItem { text: ar ? "إزالة" : "Remove"; enabled: false }
                }
                // Opened once the page is shown in its window.
                Timer { running: true; interval: 0; onTriggered: menu.open() }
            }
        }
    }
}
