#include "ui/describe_error.h"

#include "core/data/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/language_code.h"

#include <array>

namespace {

struct Sentence {
  const char* code;
  QString (AppLocalizations::*text)() const;
  // For these codes the server's own message, when there is one, says more
  // than the fixed sentence.
  bool messageFirst;
};

// Codes are compared by exact equality; the sentences live in the text tables.
const std::array kSentences{
    Sentence{"network", &AppLocalizations::errNetwork, false},
    Sentence{"timeout", &AppLocalizations::errTimeout, false},
    Sentence{"unauthorized", &AppLocalizations::errUnauthorized, false},
    Sentence{"google_cancelled", &AppLocalizations::errGoogleCancelled, false},
    Sentence{"google_timeout", &AppLocalizations::errGoogleTimeout, false},
    Sentence{"google_browser", &AppLocalizations::errGoogleBrowser, false},
    Sentence{"google_disabled", &AppLocalizations::errGoogleDisabled, false},
    Sentence{"google_unverified", &AppLocalizations::errGoogleUnverified, false},
    Sentence{"google_domain", &AppLocalizations::errGoogleDomain, false},
    Sentence{"google_failed", &AppLocalizations::errGoogleFailed, false},
    Sentence{"google_unsupported", &AppLocalizations::errGoogleUnsupported, false},
    Sentence{"invalid_code", &AppLocalizations::errInvalidCode, false},
    Sentence{"email_in_use", &AppLocalizations::errEmailInUse, false},
    Sentence{"google_linked_elsewhere", &AppLocalizations::errGoogleLinkedElsewhere, false},
    Sentence{"google_already_linked", &AppLocalizations::errGoogleAlreadyLinked, false},
    Sentence{"google_only", &AppLocalizations::errGoogleOnly, false},
    Sentence{"this_device_unknown", &AppLocalizations::errThisDeviceUnknown, false},
    Sentence{"setup_code_required", &AppLocalizations::errSetupCodeRequired, false},
    Sentence{"daemon_missing", &AppLocalizations::errDaemonMissing, false},
    Sentence{"service_failed", &AppLocalizations::errServiceFailed, false},
    Sentence{"forbidden", &AppLocalizations::errForbidden, true},
    Sentence{"not_found", &AppLocalizations::errNotFound, true},
    Sentence{"conflict", &AppLocalizations::errConflict, true},
};

const AppLocalizations& setFor(const QString& localeCode) {
  return lookupAppLocalizations(appLanguageCode(localeCode));
}

}  // namespace

QString generalErrorSentence(const QString& localeCode) {
  return setFor(localeCode).somethingWentWrong();
}

QString describeErrorCode(const QString& code, const QString& message, const QString& localeCode) {
  for (const Sentence& s : kSentences) {
    if (code != QLatin1String(s.code)) continue;
    if (s.messageFirst && !message.isEmpty()) return message;
    return (setFor(localeCode).*s.text)();
  }
  return message.isEmpty() ? generalErrorSentence(localeCode) : message;
}

QString describeError(const std::exception_ptr& error, const QString& localeCode) noexcept {
  try {
    try {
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
