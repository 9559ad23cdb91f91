/*
 * Publishes the active language to bound views. The code passed in is not stored; an empty one
 * resolves against the system locale given at construction.
 */
#include "l10n/localization_scope.h"

#include <utility>

#include "l10n/language_code.h"

LocalizationScope::LocalizationScope(QLocale systemLocale, QObject* parent)
    : QObject(parent),
      systemLocale_(std::move(systemLocale)),
      l10n_(&lookupAppLocalizations(resolveLocaleCode(QString(), systemLocale_))) {}

void LocalizationScope::setChosenCode(const QString& code) {
  AppLocalizations* next = &lookupAppLocalizations(resolveLocaleCode(code, systemLocale_));
  if (next == l10n_) return;
  l10n_ = next;
  Q_EMIT changed();
}
