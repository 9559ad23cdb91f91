/*
 * Looks texts up by the theme's locale on each call, forwarding theme changes.
 */
#include "shell_texts.h"

#include "ui/mw_theme.h"

AppLocalizations& shellTexts() {
  return lookupAppLocalizations(MwTheme::instance()->localeCode());
}

ShellTexts::ShellTexts() {
  connect(MwTheme::instance(), &MwTheme::changed, this, &ShellTexts::changed);
}
