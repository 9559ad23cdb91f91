/*
 * Holds the app's current language as a pointer to one of two shared language objects. The setters
 * update the saved choice or the system locale, then apply() resolves both again and signals only
 * when the object differs.
 */
#include "l10n/app_language.h"

#include <QJSEngine>

#include <utility>

#include "l10n/language_code.h"

AppLanguage::AppLanguage(QLocale systemLocale, QObject* parent)
    : QObject(parent),
      systemLocale_(std::move(systemLocale)),
      l10n_(&lookupAppLocalizations(resolveLocaleCode(QString(), systemLocale_))) {}

AppLanguage* AppLanguage::instance() {
  static auto* const language = new AppLanguage;  // lives as long as the process
  return language;
}

AppLanguage* AppLanguage::create(QQmlEngine*, QJSEngine*) {
  AppLanguage* language = instance();
  // Keeps the QML engine from deleting the process-wide object.
  QJSEngine::setObjectOwnership(language, QJSEngine::CppOwnership);
  return language;
}

void AppLanguage::setChosenCode(const QString& code) {
  // Trimmed here because resolveLocaleCode tests for emptiness before it trims, so a blank choice
  // follows the system.
  chosen_ = code.trimmed();
  apply();
}

void AppLanguage::setSystemLocale(const QLocale& locale) {
  systemLocale_ = locale;
  apply();
}

void AppLanguage::reset() {
  chosen_.clear();
  systemLocale_ = QLocale::system();
  apply();
}

void AppLanguage::apply() {
  const AppLocalizations* next = &lookupAppLocalizations(resolveLocaleCode(chosen_, systemLocale_));
  if (next == l10n_) return;
  l10n_ = next;
  Q_EMIT changed();
}
