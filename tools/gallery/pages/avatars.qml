import QtQuick
import Marrowin.Ui

// Avatars 0-7 at three sizes, online dots, the highlight ring and stacks.
Column {
    spacing: 18
    readonly property var names: ["lina", "Omar", "ÉMILE", "سارة", "🇸🇦 team", "kai", "  mo", ""]
    Repeater {
        model: [28, 40, 48]
        Row {
            required property int modelData
            spacing: 14
            Repeater {
                model: 8
                MwAvatar {
                    required property int index
                    size: parent.modelData
                    name: names[index]
                    avatarNumber: index
                    online: index % 3 === 0
                    highlight: index === 2
                }
            }
        }
    }
    Row {
        spacing: 24
        AvatarStack {
            size: 40
            users: [{name: "lina", avatar: 0}, {name: "omar", avatar: 1}, {name: "sara", avatar: 3}]
        }
        AvatarStack {
            size: 40
            maxCount: 2
            users: [{name: "a", avatar: 4}, {name: "b", avatar: 5}, {name: "c", avatar: 6},
                    {name: "d", avatar: 7}, {name: "e", avatar: -3}]
        }
    }
}
