import QtQuick
import QtQuick.Dialogs
import Marrowin.Features.Gaming

// The create-room dialog's "Choose a program…": an open-file dialog for one
// existing program. It opens as soon as it is made and hands the model the
// chosen file or the cancel.
FileDialog {
    id: picker
    required property CreateRoomModel roomModel

    objectName: "programFileDialog"
    fileMode: FileDialog.OpenFile
    nameFilters: ["Programs (*.exe)"]
    onAccepted: picker.roomModel.programFileChosen(picker.selectedFile)
    onRejected: picker.roomModel.programPickClosed()
    Component.onCompleted: open()
}
