import QtQuick
import Marrowin.Ui
import Marrowin.Features.Gaming

// The games the featured friend and I both own.
MwCard {
    id: root
    property var info: ({})

    // Only when there is a featured friend to compare with.
    visible: !!root.info.present

    Column {
        width: parent.width
        MwText {
            width: parent.width
            text: root.info.title || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(14, 600)
            color: MwTheme.pal.text
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 12 }
        Item {
            visible: !root.info.loaded
            width: 1
            height: 32
        }
        MwText {
            visible: !!root.info.loaded && (root.info.games || []).length === 0
            width: parent.width
            text: GamingTexts.gamingNoCommonGames
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(13)
            color: MwTheme.pal.textMuted
        }
        Flow {
            visible: !!root.info.loaded && (root.info.games || []).length > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: root.info.games || []
                StatusChip {
                    required property string modelData
                    text: modelData
                    tone: Tone.Violet
                }
            }
        }
        Item { width: 1; height: 12 }
        MwText {
            width: parent.width
            text: GamingTexts.gamingCommonGamesNote
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(12)
            color: MwTheme.pal.textMuted
            wrapMode: Text.Wrap
        }
    }
}
