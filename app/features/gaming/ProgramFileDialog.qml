import QtQuick
import QtQuick.Dialogs
import Marrowin.Features.Gaming

// The create-room dialog's "Choose a program…": an open-file dialog for one
// existing program. It opens as soon as it is made and hands the model the
// chosen file or the cancel.
Item {
    id: holder
    required property CreateRoomDialogModel roomModel

    FileDialog {
        id: files
        objectName: "programFileDialog"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Programs (*.exe)"]
        // The model goes first when the create-room dialog closes.
        onAccepted: if (holder.roomModel) holder.roomModel.programFileChosen(files.selectedFile)
        onRejected: if (holder.roomModel) holder.roomModel.programPickClosed()
    }
    Component.onCompleted: files.open()
    // Qt Quick's own file dialog stays on screen when its FileDialog is
    // destroyed while open; this holder goes first, so it closes it then.
    Component.onDestruction: files.close()
}
