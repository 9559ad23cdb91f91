/*
 * Converts theme modes to their stored text and back; dark is the fallback in both directions.
 */
#include "core/state/theme_mode.h"

QString themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return QStringLiteral("light");
    case ThemeMode::system:
      return QStringLiteral("system");
    // Leaves the switch for the shared return, which also covers a value outside the enum.
    case ThemeMode::dark:
      break;
  }
  return QStringLiteral("dark");
}

ThemeMode themeModeFromName(const QString& name) {
  if (name == QLatin1String("light")) return ThemeMode::light;
  if (name == QLatin1String("system")) return ThemeMode::system;
  return ThemeMode::dark;
}
