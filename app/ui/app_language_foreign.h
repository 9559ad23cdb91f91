#pragma once

// The QML name of the app's language owner, which lives below the UI in
// mw_l10n: views read `AppLanguage.code` and `AppLanguage.rtl`; their texts
// come from each table's own singleton (see l10n/app_localizations.h).

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include "l10n/app_language.h"

struct AppLanguageForeign {
  Q_GADGET
  QML_FOREIGN(AppLanguage)
  QML_NAMED_ELEMENT(AppLanguage)
  QML_SINGLETON

 public:
  // Here rather than on AppLanguage: a default-constructible type would
  // otherwise get an instance of QML's own instead of the process's one.
  static AppLanguage* create(QQmlEngine* qml, QJSEngine* js) {
    return AppLanguage::create(qml, js);
  }
};
