import QtQuick
import Marrowin.Ui

// The mesh map with 0, 3, 6 and 9 peers; a selected peer in each.
Grid {
    columns: 2
    spacing: 16
    readonly property var selfNode: ({id: "me", name: "workstation", subLabel: "100.64.0.1", status: "self"})
    readonly property var statuses: ["direct", "relay", "offline"]
    function peers(n) {
        const out = []
        for (let i = 0; i < n; ++i) {
            out.push({
                id: "p" + i,
                name: i === 4 ? "a-very-long-device-name-that-runs-on" : (MwTheme.rtl && i === 1 ? "حاسوب سارة" : "node-" + (i + 1)),
                subLabel: statuses[i % 3] === "offline" ? "offline" : "\u2066" + (12 + 7 * i) + " ms\u2069",
                status: statuses[i % 3]
            })
        }
        return out
    }
    Repeater {
        model: [0, 3, 6, 9]
        Rectangle {
            required property int modelData
            width: 560
            height: map.height
            radius: 18
            color: MwTheme.pal.canvas
            border.width: 1
            border.color: MwTheme.pal.border
            MeshMap {
                id: map
                width: parent.width
                selfNode: parent.parent.selfNode
                peers: parent.parent.peers(parent.modelData)
                selectedId: "p1"
                // One peer of the three-peer map shown hovered.
                objectName: parent.modelData === 3 ? "pose.hover" : ""
                dimmed: parent.modelData === 0
                semanticsLabel: "Mesh"
            }
        }
    }
}
