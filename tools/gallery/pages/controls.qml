import QtQuick
import Marrowin.Ui

// Toggles, checks, radios, segmented controls, chips and tags by tone.
Item {
    implicitWidth: 860
    implicitHeight: column.implicitHeight
    readonly property bool ar: MwTheme.rtl
    readonly property var tones: [
        {name: "direct", tone: Tone.Green}, {name: "relay", tone: Tone.Amber},
        {name: "offline", tone: Tone.Red}, {name: "cyan", tone: Tone.Cyan},
        {name: "violet", tone: Tone.Violet}, {name: "neutral", tone: Tone.Neutral}]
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
    ListModel {
        id: durationsEn
        ListElement { value: "2h"; label: "2 hours" }
        ListElement { value: "1d"; label: "1 day" }
        ListElement { value: "p"; label: "Permanent" }
    }
    ListModel {
        id: durationsAr
        ListElement { value: "2h"; label: "ساعتان" }
        ListElement { value: "1d"; label: "يوم" }
        ListElement { value: "p"; label: "دائم" }
    }

    Column {
        id: column
        width: parent.width
        spacing: 16

        Row {
            spacing: 16
            MwToggle { value: true; semanticsLabel: "On" }
            MwToggle { value: false; semanticsLabel: "Off" }
            MwToggle { value: true; large: true; semanticsLabel: "Large on" }
            MwToggle { value: false; large: true; semanticsLabel: "Large off" }
            MwToggle { value: true; interactive: false; semanticsLabel: "Disabled" }
            MwToggleVisual { value: true; states: 4; anchors.verticalCenter: parent.verticalCenter }
            MwCheckVisual { checked: true; anchors.verticalCenter: parent.verticalCenter }
            MwCheckVisual { checked: false; anchors.verticalCenter: parent.verticalCenter }
            MwCheckVisual { checked: false; states: 1; anchors.verticalCenter: parent.verticalCenter }
            MwCheckVisual { checked: true; size: 16; anchors.verticalCenter: parent.verticalCenter }
            MwRadioVisual { selected: true; anchors.verticalCenter: parent.verticalCenter }
            MwRadioVisual { selected: false; anchors.verticalCenter: parent.verticalCenter }
        }
        Repeater {
            model: [SegmentStyle.Neutral, SegmentStyle.NeutralStrong, SegmentStyle.Accent]
            MwSegmented {
                segmentedStyle: modelData
                segments: ar ? themesAr : themesEn
                selected: 1
                controlHeight: 38
            }
        }
        MwSegmented {
            // Its first segment shown focused from the keyboard.
            objectName: "pose.focus"
            width: 420
            expand: true
            segmentedStyle: SegmentStyle.Accent
            segments: ar ? durationsAr : durationsEn
            selected: "1d"
            controlHeight: 44
            fontSize: 14
            segmentPadding: 16
        }
        Repeater {
            model: [ChipSize.Md, ChipSize.Sm, ChipSize.Xs]
            Row {
                spacing: 8
                readonly property int chipSize: modelData
                Repeater {
                    model: tones
                    StatusChip { text: ar ? "مباشر" : modelData.name; tone: modelData.tone; dot: true; size: chipSize }
                }
                StatusChip { text: "38 ms"; tone: Tone.Green; mono: true; size: chipSize }
                StatusChip { width: 90; text: ar ? "نص طويل جداً للشارة" : "A much too long chip text"; tone: Tone.Amber; size: chipSize }
            }
        }
        Row {
            spacing: 8
            Repeater {
                model: tones
                MwTag { text: ar ? "وسم" : modelData.name; tone: modelData.tone }
            }
            MwTag { text: "nas.home.mesh"; tone: Tone.Cyan; mono: true; ltr: true; icon: "copy" }
        }
        Row {
            spacing: 10
            OutlinePill { text: ar ? "لكل تطبيق" : "per app" }
            OutlinePill { text: "100.64.0.7"; mono: true }
            NavBadge { text: "12"; anchors.verticalCenter: parent.verticalCenter }
            NavBadge { text: "3"; background: MwTheme.pal.surfaceInset; anchors.verticalCenter: parent.verticalCenter }
            StepBadge { number: 2 }
            Dot { diameter: 8; color: MwTheme.pal.green; anchors.verticalCenter: parent.verticalCenter }
            Monogram { text: "CS"; background: MwKit.hexColor("#3b82f6"); foreground: "white"; radius: 8 }
            Monogram { text: "MC"; background: MwKit.hexColor("not a colour"); foreground: "white"; radius: 8 }
        }
    }
}
