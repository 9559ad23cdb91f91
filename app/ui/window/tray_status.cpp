/*
 * Converts a loosely typed QML status into an optional DaemonStatus and has trayStatusLine() word
 * it. Anything but a map leaves the optional empty, which stands for no daemon.
 */
#include "tray_status.h"

#include "core/desktop/tray_menu.h"
#include "l10n/app_localizations.h"

QString TrayStatus::line(const QString& localeCode, const QVariant& status) const {
  std::optional<DaemonStatus> s;
  if (status.typeId() == QMetaType::QVariantMap) {
    const QVariantMap map = status.toMap();
    s.emplace();
    s->state = map.value(QStringLiteral("state")).toString();
    for (auto [key, field] : {std::pair{"deviceName", &DaemonStatus::deviceName},
                              std::pair{"meshIp", &DaemonStatus::meshIp}}) {
      const QVariant value = map.value(QLatin1String(key));
      // A null or non-string value leaves the field at its default.
      if (value.typeId() == QMetaType::QString) (*s).*field = value.toString();
    }
  }
  // The match is exact, so "ar-EG" also gets "en".
  const QString code = localeCode == QLatin1String("ar") ? localeCode : QStringLiteral("en");
  return trayStatusLine(lookupAppLocalizations(code), s);
}
