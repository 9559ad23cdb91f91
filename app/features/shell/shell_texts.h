#pragma once

#include "l10n/app_localizations.h"

// The message set of the language the theme shows now. The shells' models
// read their labels through it and renew them on every change of the theme.
AppLocalizations& shellTexts();
