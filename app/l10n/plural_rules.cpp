/*
 * Picks the plural form a message uses for a count. choosePluralForm tries the exact 0, 1 and 2
 * forms, then the category from cldrPluralCategory, and has() checks that the message supplies it.
 */
#include "l10n/plural_rules.h"

namespace {

bool has(const PluralForms& forms, PluralCategory category) {
  switch (category) {
    case PluralCategory::zero:
      return forms.zero;
    case PluralCategory::one:
      return forms.one;
    case PluralCategory::two:
      return forms.two;
    case PluralCategory::few:
      return forms.few;
    case PluralCategory::many:
      return forms.many;
    case PluralCategory::other:
      return true;
  }
  return false;
}

}  // namespace

PluralCategory cldrPluralCategory(PluralLanguage language, qint64 count) {
  // CLDR's operand n is the absolute value; the unsigned form keeps the
  // smallest qint64 well defined.
  const quint64 n = count < 0 ? 0 - static_cast<quint64>(count) : static_cast<quint64>(count);
  if (language == PluralLanguage::english)
    return n == 1 ? PluralCategory::one : PluralCategory::other;
  if (n == 0) return PluralCategory::zero;
  if (n == 1) return PluralCategory::one;
  if (n == 2) return PluralCategory::two;
  // Arabic goes by the last two digits: 103 gives 3, few; 111 gives 11, many; 100 to 102 give 0 to
  // 2, other.
  const quint64 rest = n % 100;
  if (rest >= 3 && rest <= 10) return PluralCategory::few;
  if (rest >= 11) return PluralCategory::many;
  return PluralCategory::other;
}

PluralCategory choosePluralForm(PluralLanguage language, qint64 count, PluralForms forms) {
  // English counts never get the zero or two category, so these exact checks are what let an
  // English message use such forms.
  if (count == 0 && forms.zero) return PluralCategory::zero;
  if (count == 1 && forms.one) return PluralCategory::one;
  if (count == 2 && forms.two) return PluralCategory::two;
  const PluralCategory category = cldrPluralCategory(language, count);
  if (has(forms, category)) return category;
  if (category == PluralCategory::two && forms.one) return PluralCategory::one;
  return PluralCategory::other;
}
