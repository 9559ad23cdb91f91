#pragma once

#include <QLocale>
#include <QString>

// The language subtag of a locale name ("ar_EG", "en-US", "IW"), lower-cased,
// with a deprecated code replaced by its current one ("iw" → "he").
QString canonicalLanguageCode(const QString& localeName);

// The same for a QLocale.
QString canonicalLanguageCode(const QLocale& locale);

// The app's language for a saved choice (empty: none saved) and the system
// locale: "ar" when the chosen, else the system, language is Arabic; "en"
// otherwise.
QString resolveLocaleCode(const QString& chosenCode, const QLocale& systemLocale);

// The app's language for one language code: "ar" for Arabic, "en" for any
// other (an empty or unknown code included).
QString appLanguageCode(const QString& code);
