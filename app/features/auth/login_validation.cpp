#include "login_validation.h"

#include <QRegularExpression>

#include "core/data/server_url.h"
#include "l10n/app_language.h"

namespace mw::auth {

QString validateServerUrl(const QString& text) {
  try {
    normalizeServerUrl(text);
    return {};
  } catch (const ServerUrlError&) {
    return AppLanguage::texts().loginInvalidUrl();
  }
}

QString validateRequired(const QString& text) {
  return text.trimmed().isEmpty() ? AppLanguage::texts().loginRequired() : QString();
}

QString validateEmail(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
  return pattern.match(text.trimmed()).hasMatch() ? QString()
                                                  : AppLanguage::texts().loginInvalidEmail();
}

QString validatePassword(const QString& text, bool createAccount) {
  if (text.isEmpty()) return AppLanguage::texts().loginRequired();
  if (createAccount && text.size() < 8) return AppLanguage::texts().loginPasswordShort();
  return {};
}

}  // namespace mw::auth
