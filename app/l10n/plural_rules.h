#pragma once

#include <QtGlobal>

enum class PluralCategory { zero, one, two, few, many, other };

enum class PluralLanguage { english, arabic };

// Which forms a message has besides "other", which every message has.
struct PluralForms {
  bool zero = false;
  bool one = false;
  bool two = false;
  bool few = false;
  bool many = false;
};

// The Unicode CLDR cardinal category of a whole number.
PluralCategory cldrPluralCategory(PluralLanguage language, qint64 count);

// The form a message shows for a count: an exact 0, 1 or 2 form first, then the
// CLDR category; a category the message lacks falls back to "other" (a missing
// "two" tries "one" first).
PluralCategory choosePluralForm(PluralLanguage language, qint64 count, PluralForms forms);
