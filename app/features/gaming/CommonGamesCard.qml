pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Features.Gaming

// The games the featured friend and I both own.
MwCard {
    id: root
    // Only when there is a featured friend to compare with.
    property bool present: false
    property string title
    property bool loaded: false
    // Keyed by game: name.
    property KeyedListModel games: null

    visible: root.present

    Column {
        width: parent.width
        MwText {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(14, 600)
            color: MwTheme.pal.text
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 12 }
        Item {
            visible: !root.loaded
            width: 1
            height: 32
        }
        MwText {
            visible: root.loaded && (!root.games || root.games.count === 0)
            width: parent.width
            text: GamingTexts.gamingNoCommonGames
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(13)
            color: MwTheme.pal.textMuted
        }
        Flow {
            visible: root.loaded && !!root.games && root.games.count > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: root.games
                StatusChip {
                    required property string name
                    text: name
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
