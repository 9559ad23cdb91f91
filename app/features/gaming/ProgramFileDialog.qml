import QtQuick
import QtQuick.Window
import QtQuick.Dialogs
import Marrowin.Ui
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

    // Where the platform has no file dialog of its own, Qt Quick's stands in
    // the window and takes its colours from the window's palette: the
    // theme's, and a highlighted row's text in the text colour (its row is
    // tinted only faintly).
    // Qt 6.4's compiler will not read a window's palette (a property a
    // subclass may shadow).
    // qmllint disable compiler
    function theme() {
        var window = holder.Window.window
        if (!window) return
        var p = window.palette
        var pal = MwTheme.pal
        p.window = pal.surface
        p.windowText = pal.text
        p.base = pal.surfaceInset
        p.alternateBase = pal.surfaceRaised
        p.text = pal.text
        p.button = pal.surfaceRaised
        p.buttonText = pal.text
        p.brightText = pal.text
        p.light = pal.surface
        p.midlight = pal.surfaceRaised
        p.mid = pal.border
        p.dark = pal.borderStrong
        p.shadow = pal.barrier
        p.highlight = pal.cyan
        p.highlightedText = pal.text
        p.placeholderText = pal.textMuted
        p.toolTipBase = pal.surfaceRaised
        p.toolTipText = pal.text
        GamingViews.fillFolderPath(window, pal.surfaceInset)
    }
    // qmllint enable compiler
    // The palette before the dialog is made (what it makes then keeps the
    // colours it found), the folder path once it is there.
    Component.onCompleted: {
        holder.theme()
        files.open()
        holder.theme()
    }
    Connections {
        target: MwTheme
        function onChanged() { holder.theme() }
    }
    // Qt Quick's own file dialog stays on screen when its FileDialog is
    // destroyed while open; this holder goes first, so it closes it then.
    Component.onDestruction: files.close()
}
