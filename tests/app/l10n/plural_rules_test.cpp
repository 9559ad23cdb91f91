/*
 * Checks the two steps of picking a plural text: cldrPluralCategory maps a count to a category for
 * a language, and choosePluralForm maps it to a form the message really has, with "other" as the
 * last resort.
 */
#include "l10n/plural_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using C = PluralCategory;

// Negative counts go by their magnitude, so -3 is few like 3. In Arabic 1011 is many because it
// ends in 11. The smallest qint64 is included because negating it overflows.
TEST(PluralRules, CldrCategories) {
  struct Case {
    qint64 count;
    C arabic;
    C english;
  } const cases[] = {
      {0, C::zero, C::other},    {1, C::one, C::one},       {2, C::two, C::other},
      {3, C::few, C::other},     {10, C::few, C::other},    {11, C::many, C::other},
      {99, C::many, C::other},   {100, C::other, C::other}, {101, C::other, C::other},
      {102, C::other, C::other}, {103, C::few, C::other},   {1011, C::many, C::other},
      {-3, C::few, C::other},    {-1, C::one, C::one},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cldrPluralCategory(PluralLanguage::arabic, c.count), c.arabic) << c.count;
    EXPECT_EQ(cldrPluralCategory(PluralLanguage::english, c.count), c.english) << c.count;
  }
  // 9223372036854775808 ends in 08.
  EXPECT_EQ(cldrPluralCategory(PluralLanguage::arabic, std::numeric_limits<qint64>::min()), C::few);
}

TEST(PluralRules, ExplicitCasesFirstThenFallbacks) {
  const PluralForms onlyOne{.one = true};
  const PluralForms zeroAndOne{.zero = true, .one = true};
  // Has no zero form, so an Arabic 0 ends at other, while 12 finds its many form.
  const PluralForms arabicFull{.one = true, .two = true, .few = true, .many = true};
  // English has no "two" category, but an explicit two form still wins at 2.
  EXPECT_EQ(choosePluralForm(PluralLanguage::english, 2, {.two = true}), C::two);
  // English puts 0 in other, yet an explicit zero form wins.
  EXPECT_EQ(choosePluralForm(PluralLanguage::english, 0, zeroAndOne), C::zero);
  EXPECT_EQ(choosePluralForm(PluralLanguage::english, 0, onlyOne), C::other);
  // Arabic two without a two form takes the one form; few and many take other.
  EXPECT_EQ(choosePluralForm(PluralLanguage::arabic, 2, onlyOne), C::one);
  EXPECT_EQ(choosePluralForm(PluralLanguage::arabic, 5, onlyOne), C::other);
  EXPECT_EQ(choosePluralForm(PluralLanguage::arabic, 0, arabicFull), C::other);
  EXPECT_EQ(choosePluralForm(PluralLanguage::arabic, 12, arabicFull), C::many);
}

}  // namespace
