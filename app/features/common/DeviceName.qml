import QtQuick
import Marrowin.Ui

// A device's name on one line. A host-like name (nas-01.lan) is set in the
// monospace style, left to right (and at the start edge, so on the right in
// Arabic); any other name in the body style one size larger.
MwText {
    id: label
    property string name
    property real size: 14
    property int weight: 600
    readonly property bool hostLike: MwFormat.looksLikeHostname(name)

    text: name
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    horizontalAlignment: Text.AlignLeft
    font: hostLike ? MwTheme.mono(size, weight) : MwTheme.body(size + 1, weight)
    color: MwTheme.pal.text
    Accessible.name: name
}
