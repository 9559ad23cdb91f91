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

    component LanguageButton: MwButton {
        required property string code
        required property string localeCode
        objectName: "language_" + code
        buttonHeight: 36
        fontSize: 14
        kind: localeCode === code ? ButtonKind.Outline : ButtonKind.Ghost
        // Read by the language's name, not its short mark.
        excludeSemantics: true
    }

    LanguageButton {
        code: "en"
        localeCode: row.model.localeCode
        label: CommonViewsTexts.shellEnglishShort
        semanticsLabel: CommonViewsTexts.shellEnglishName
        onTapped: row.model.chooseLanguage(code)
    }
    LanguageButton {
        code: "ar"
        localeCode: row.model.localeCode
        label: CommonViewsTexts.shellArabicShort
        semanticsLabel: CommonViewsTexts.shellArabicName
        onTapped: row.model.chooseLanguage(code)
    }
}
