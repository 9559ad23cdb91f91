pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui

// Overlapping avatars of the first `maxCount` users, later ones on top.
Item {
    id: stack
    property var users: []
    property real size: 32
    property int maxCount: 3

    implicitWidth: Avatars.stackWidth(users.length, size, maxCount)
    implicitHeight: size

    Repeater {
        model: Avatars.shownCount(stack.users.length, stack.maxCount)
        MwAvatar {
            required property int index
            x: MwTheme.rtl ? stack.width - Avatars.stackOffset(index, stack.size) - stack.size
                           : Avatars.stackOffset(index, stack.size)
            z: index
            user: stack.users[index]
            size: stack.size
            borderColor: MwTheme.pal.surface
        }
    }
}
