import QtQuick
import Marrowin.Ui
import Marrowin.Core
import Marrowin.Navigation // qmllint disable unused-imports
import Marrowin.Features.Dns

// "Edit DNS" (RouteType.EditDnsDialog): the nameservers and the search
// domains, typed as comma separated lists. Save sends them and closes once
// the server has taken them; a refusal stays in the dialog under the fields
// with what was typed. Cancel, a tap outside and Escape send nothing.
MwDialog {
    id: dialog
    property alias model: form
    property PruvelStore store: PruvelScope.store

    objectName: "editDnsDialog"
    maxWidth: 460
    title: DnsTexts.dnsEditTitle

    EditDnsDialogModel {
        id: form
        store: dialog.store
        onCloseRequested: result => dialog.RouteView.close(result)
    }

    Column {
        spacing: 12
        MwTextField {
            objectName: "nameserversField"
            width: parent.width
            label: DnsTexts.dnsNameserversField
            technical: true
            autofocus: true
            maximumLength: form.maximumLength
            text: form.nameservers
            onEdited: text => form.nameservers = text
        }
        MwTextField {
            objectName: "searchDomainsField"
            width: parent.width
            label: DnsTexts.dnsSearchDomainsField
            technical: true
            maximumLength: form.maximumLength
            text: form.searchDomains
            onEdited: text => form.searchDomains = text
        }
        MwText {
            objectName: "editDnsError"
            width: parent.width
            visible: form.errorText.length > 0
            text: form.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: MwTheme.body(13)
            color: MwTheme.pal.redText
        }
    }

    actions: [
        MwButton {
            objectName: "cancelEdit"
            kind: ButtonKind.Outline
            label: CommonTexts.cancel
            onTapped: dialog.RouteView.close(false)
        },
        MwButton {
            objectName: "saveEdit"
            kind: ButtonKind.Primary
            label: DnsTexts.dnsSave
            loading: form.busy
            onTapped: form.save()
        }
    ]
}
