pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui

// Overlapping avatars of the first `maxCount` users, later ones on top.
// `users` is a list model with the roles `name` and `avatar` (a view-model's
// KeyedListModel), or an array of records with those fields.
Item {
    id: stack
    property var users: []
    property real size: 32
    property int maxCount: 3
    readonly property int shown: Avatars.shownCount(people.count, maxCount)

    implicitWidth: Avatars.stackWidth(people.count, size, maxCount)
    implicitHeight: size

    Repeater {
        id: people
        model: stack.users
        MwAvatar {
            id: face
            required property var model
            required property int index
            // A model's row carries the roles itself; an array's entry is
            // its modelData. Either is an untyped record to the compiler.
            // qmllint disable compiler
            readonly property var person: face.model.modelData !== undefined ? face.model.modelData
                                                                             : face.model
            name: person ? (person.name || "") : ""
            avatarNumber: person ? (person.avatar || 0) : 0
            // qmllint enable compiler
            visible: index < stack.shown
            x: MwTheme.rtl ? stack.width - Avatars.stackOffset(index, stack.size) - stack.size
                           : Avatars.stackOffset(index, stack.size)
            z: index
            size: stack.size
            borderColor: MwTheme.pal.surface
        }
    }
}
