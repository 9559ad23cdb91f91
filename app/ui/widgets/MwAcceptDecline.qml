import QtQuick
import QtQuick.Layouts
import Marrowin.Ui

// The answer to a row of a list (a request, a share, a suggestion): a
// primary and an outline button side by side, each half the width. While one
// runs it spins and the focus stays here; when the row goes, the focus goes
// to the next row, else to `heading`.
RowFocusKeeper {
    id: root

    property string acceptLabel
    property string declineLabel
    property string acceptName: "accept"
    property string declineName: "decline"
    property bool acceptLoading: false
    property bool declineLoading: false
    // Both wait while another request of the page runs.
    property bool busy: false
    // The smaller buttons of a card's row.
    property bool compact: false

    signal accepted()
    signal declined()

    implicitWidth: pair.implicitWidth
    implicitHeight: pair.implicitHeight

    RowLayout {
        id: pair
        anchors.fill: parent
        spacing: 8
        MwButton {
            objectName: root.acceptName
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            expand: true
            kind: ButtonKind.Primary
            buttonHeight: root.compact ? 36 : 44
            fontSize: root.compact ? 13 : 15
            label: root.acceptLabel
            loading: root.busy && root.acceptLoading
            enabled: !root.busy
            onTapped: root.accepted()
        }
        MwButton {
            objectName: root.declineName
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            expand: true
            kind: ButtonKind.Outline
            buttonHeight: root.compact ? 36 : 44
            fontSize: root.compact ? 13 : 15
            label: root.declineLabel
            loading: root.busy && root.declineLoading
            enabled: !root.busy
            onTapped: root.declined()
        }
    }
}
