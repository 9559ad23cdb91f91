import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common

// How a device is connected, as a status chip in the connection's tone.
//     ConnectionChip { device: DeviceFacts { store: PruvelScope.store; deviceId: id } }
StatusChip {
    property DeviceFacts device
    text: device ? device.connectionLabel : ""
    tone: device ? device.connectionTone : Tone.Neutral
    dot: true
    mono: true
}
