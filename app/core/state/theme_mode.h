#pragma once

#include <QString>

enum class ThemeMode { light, dark, system };

// "light", "dark" or "system": the stored text of each mode.
QString themeModeName(ThemeMode mode);
// Exactly "light" or "system" give those modes; anything else is dark.
ThemeMode themeModeFromName(const QString& name);
