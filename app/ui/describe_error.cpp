/*
 * Turns an error into one sentence for the user. An exception is unpacked into its code and
 * message, the code is looked up in a table of text getters, and the getter is called on the text
 * set of the wanted language. A code without a row falls back to the message it came with, and an
 * empty message to the general sentence.
 */
#include "ui/describe_error.h"

#include "core/data/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/gen/common_texts.h"
#include "l10n/gen/errors_texts.h"
#include "l10n/language_code.h"

#include <array>

namespace {

// One row of the table. It holds a getter rather than a finished text, so the language is chosen
// at each call and one table serves them all.
struct Sentence {
  const char* code;
  QString (ErrorsTexts::*text)() const;
  // For these codes the server's own message, when there is one, says more
  // than the fixed sentence.
  bool messageFirst;
};

// Codes are compared by exact equality; the sentences live in the text tables.
const std::array kSentences{
    Sentence{"network", &ErrorsTexts::errNetwork, false},
    Sentence{"timeout", &ErrorsTexts::errTimeout, false},
    Sentence{"certificate_expired", &ErrorsTexts::errCertificateExpired, false},
    Sentence{"certificate_wrong_name", &ErrorsTexts::errCertificateWrongName, false},
    Sentence{"certificate_unknown_issuer", &ErrorsTexts::errCertificateUnknownIssuer, false},
    Sentence{"certificate_untrusted", &ErrorsTexts::errCertificateUntrusted, false},
    Sentence{"not_https", &ErrorsTexts::errNotHttps, false},
    Sentence{"https_port", &ErrorsTexts::errHttpsPort, false},
    Sentence{"unauthorized", &ErrorsTexts::errUnauthorized, false},
    Sentence{"google_cancelled", &ErrorsTexts::errGoogleCancelled, false},
    Sentence{"google_timeout", &ErrorsTexts::errGoogleTimeout, false},
    Sentence{"google_browser", &ErrorsTexts::errGoogleBrowser, false},
    Sentence{"google_disabled", &ErrorsTexts::errGoogleDisabled, false},
    Sentence{"google_unverified", &ErrorsTexts::errGoogleUnverified, false},
    Sentence{"google_domain", &ErrorsTexts::errGoogleDomain, false},
    Sentence{"google_failed", &ErrorsTexts::errGoogleFailed, false},
    Sentence{"google_unsupported", &ErrorsTexts::errGoogleUnsupported, false},
    Sentence{"invalid_code", &ErrorsTexts::errInvalidCode, false},
    Sentence{"email_in_use", &ErrorsTexts::errEmailInUse, false},
    Sentence{"google_linked_elsewhere", &ErrorsTexts::errGoogleLinkedElsewhere, false},
    Sentence{"google_already_linked", &ErrorsTexts::errGoogleAlreadyLinked, false},
    Sentence{"google_only", &ErrorsTexts::errGoogleOnly, false},
    Sentence{"this_device_unknown", &ErrorsTexts::errThisDeviceUnknown, false},
    Sentence{"setup_code_required", &ErrorsTexts::errSetupCodeRequired, false},
    Sentence{"daemon_missing", &ErrorsTexts::errDaemonMissing, false},
    Sentence{"service_failed", &ErrorsTexts::errServiceFailed, false},
    Sentence{"forbidden", &ErrorsTexts::errForbidden, true},
    Sentence{"not_found", &ErrorsTexts::errNotFound, true},
    Sentence{"conflict", &ErrorsTexts::errConflict, true},
};

// Both the general and the coded sentences get their text set here, so they cannot differ in
// language for the same localeCode.
const AppLocalizations& setFor(const QString& localeCode) {
  return lookupAppLocalizations(appLanguageCode(localeCode));
}

}  // namespace

QString generalErrorSentence(const QString& localeCode) {
  return CommonTexts::of(setFor(localeCode)).somethingWentWrong();
}

QString describeErrorCode(const QString& code, const QString& message, const QString& localeCode) {
  for (const Sentence& s : kSentences) {
    if (code != QLatin1String(s.code)) continue;
    // "conflict" with the message "Name taken" returns "Name taken", and with no message
    // errConflict's sentence. "timeout" returns its fixed sentence whatever the message says.
    if (s.messageFirst && !message.isEmpty()) return message;
    return (ErrorsTexts::of(setFor(localeCode)).*s.text)();
  }
  // Reached by codes that have no row, the empty code included.
  return message.isEmpty() ? generalErrorSentence(localeCode) : message;
}

// The outer try is what keeps the noexcept promise: an exception thrown while the inner handler
// builds its sentence is not caught by the handler next to it, and would otherwise end the
// process.
QString describeError(const std::exception_ptr& error, const QString& localeCode) noexcept {
  try {
    try {
      // Rethrowing a null exception_ptr is undefined, so a null one skips this and gets the
      // general sentence, as does an exception that is not an ApiException.
      if (error) std::rethrow_exception(error);
    } catch (const ApiException& e) {
      return describeErrorCode(e.code(), e.message(), localeCode);
    } catch (...) {
    }
    return generalErrorSentence(localeCode);
  } catch (...) {
    // Only an allocation failure gets here; an empty text is still safe.
    return {};
  }
}
