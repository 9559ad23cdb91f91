#pragma once

#include <QString>

#include <exception>

// The one sentence a failure is shown with, in the user's language.
// `localeCode` is the app's language (AppLanguage.code); like everywhere in
// the app, Arabic takes the Arabic sentences and every other language English.
QString describeError(const std::exception_ptr& error, const QString& localeCode) noexcept;

// The same decision for an error already split into its code and message
// (what QML and the view-models hold after catching an ApiException).
QString describeErrorCode(const QString& code, const QString& message, const QString& localeCode);

// "Something went wrong" in the given language.
QString generalErrorSentence(const QString& localeCode);
