pragma ComponentBehavior: Bound
import QtQuick
import Marrowin.Ui
import Marrowin.Features.Common
import Marrowin.Features.Auth

// The English / Arabic switch in the sign-in screen's corner.
Row {
    id: row
    required property LoginScreenModel model
    spacing: 6
    Repeater {
        model: [
            { code: "en", text: CommonViewsTexts.shellEnglishShort, name: CommonViewsTexts.shellEnglishName },
            { code: "ar", text: CommonViewsTexts.shellArabicShort, name: CommonViewsTexts.shellArabicName }
        ]
        delegate: MwButton {
            id: lang
            required property var modelData
            objectName: "language_" + lang.modelData.code
            buttonHeight: 36
            fontSize: 14
            kind: row.model.localeCode === lang.modelData.code ? ButtonKind.Outline
                                                               : ButtonKind.Ghost
            label: lang.modelData.text
            semanticsLabel: lang.modelData.name
            // Read by the language's name, not its short mark.
            excludeSemantics: true
            onTapped: row.model.chooseLanguage(lang.modelData.code)
        }
    }
}
