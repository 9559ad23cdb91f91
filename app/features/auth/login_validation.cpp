/*
 * Turns each field's text into a message or an empty string; the only thing kept between calls is
 * one compiled pattern.
 */
#include "login_validation.h"

#include <QRegularExpression>

#include "core/data/server_url.h"
#include "l10n/gen/auth_texts.h"

namespace mw::auth {

QString validateServerUrl(const QString& text) {
  try {
    // Only the exception matters here: the normalized address is dropped, so a caller that needs
    // it must normalize again.
    normalizeServerUrl(text);
    return {};
  } catch (const ServerUrlError&) {
    return AuthTexts::of().loginInvalidUrl();
  }
}

QString validateRequired(const QString& text) {
  return text.trimmed().isEmpty() ? AuthTexts::of().loginRequired() : QString();
}

QString validateEmail(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
  return pattern.match(text.trimmed()).hasMatch() ? QString() : AuthTexts::of().loginInvalidEmail();
}

QString validatePassword(const QString& text, bool createAccount) {
  if (text.isEmpty()) return AuthTexts::of().loginRequired();
  // Nothing is trimmed, so eight spaces pass; size() counts UTF-16 units.
  if (createAccount && text.size() < 8) return AuthTexts::of().loginPasswordShort();
  return {};
}

}  // namespace mw::auth
