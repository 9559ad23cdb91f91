#pragma once

#include <QString>

// The sign-in form's checks. Each gives the message the field shows, or an
// empty text when the value passes. They run only when the form is sent.
namespace mw::auth {

// Fails for anything the API client cannot take as a server address.
QString validateServerUrl(const QString& text);
// Fails for text that is empty after trimming.
QString validateRequired(const QString& text);
QString validateEmail(const QString& text);
// Blanks count as a password; a new account's needs at least 8 characters.
QString validatePassword(const QString& text, bool createAccount);

}  // namespace mw::auth
