pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Features.Shell
import Marrowin.Ui

// The sidebar unfolded: the logo and name, the bell and the fold button, a
// row per entry with its label, and this device's card at the foot.
Flickable {
    id: expandedFlick
    required property SidebarModel model
    // Where the focus goes when the rail folds out.
    readonly property Item foldButton: collapse
    signal navigate(int dest)
    signal notificationsRequested()
    contentHeight: Math.max(height, column.implicitHeight + card.height + 32)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        x: 12
        y: 14
        width: parent.width - 24
        spacing: 2

        Item {
            width: parent.width
            height: 44
            PruvelLogo {
                id: logo
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                size: 26
                semanticsLabel: expandedFlick.model.productName
            }
            MwText {
                objectName: "productName"
                anchors.left: logo.right
                anchors.leftMargin: 10
                // The bell's box stands inside its button, so the
                // name may run up to the button.
                anchors.right: bell.left
                anchors.verticalCenter: parent.verticalCenter
                // A left-to-right name, at the start edge in either
                // language (the alignment mirrors with the layout).
                horizontalAlignment: Text.AlignLeft
                text: expandedFlick.model.productName
                textFormat: Text.PlainText
                font: MwTheme.displayIn(MwTheme.rtl, 17)
                color: MwTheme.pal.text
                maximumLineCount: 1
                clip: true
                // The logo beside it is read as the name.
                readonly property bool excludeSemantics: true
                Accessible.ignored: true
            }
            MwIconButton {
                id: bell
                objectName: "bellButton"
                anchors.right: collapse.left
                anchors.verticalCenter: parent.verticalCenter
                icon: "bell"
                label: expandedFlick.model.notificationsLabel
                count: expandedFlick.model.unread
                boxSize: 36
                iconSize: 18
                onTapped: expandedFlick.notificationsRequested()
            }
            MwIconButton {
                id: collapse
                objectName: "collapseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: "sidebar"
                label: expandedFlick.model.collapseLabel
                boxSize: 36
                iconSize: 18
                onTapped: expandedFlick.model.toggle()
            }
        }
        Item { width: 1; height: 12 }
        Repeater {
            model: expandedFlick.model.entries
            delegate: NavItem {
                id: navItem
                width: column.width
                onTapped: expandedFlick.navigate(navItem.dest)
            }
        }
    }
    ThisDeviceCard {
        id: card
        x: 12
        width: parent.width - 24
        y: expandedFlick.contentHeight - height - 14
        model: expandedFlick.model
        onOpenSettings: expandedFlick.navigate(6)
    }
}
