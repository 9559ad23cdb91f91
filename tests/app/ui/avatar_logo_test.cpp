/*
 * Calls the plain functions that the avatar, logo and snack widgets draw from and compares their
 * results with fixed values, so no window is needed. The tests share no state and can run in any
 * order. The inputs sit mainly on either side of a threshold, such as 20 and 21 or 899 and 900.
 */
#include "ui/widgets/avatar_style.h"
#include "ui/widgets/logo_svg.h"
#include "ui/widgets/snack_style.h"

#include <gtest/gtest.h>

namespace avatar = mw::ui::avatar;
namespace logo = mw::ui::logo;
namespace snack = mw::ui::snack;

namespace {

TEST(Avatar, LetterIsTheFirstGraphemeUpperCased) {
  struct Case {
    const char16_t* name;
    const char16_t* letter;
  };
  for (const Case& c : std::vector<Case>{
           {u"  lina", u"L"},
           {u"", u"?"},
           {u" \t\n", u"?"},
           {u"\U0001F1F8\U0001F1E6 team", u"\U0001F1F8\U0001F1E6"},             // flag
           {u"\U0001F469\u200D\U0001F4BB dev", u"\U0001F469\u200D\U0001F4BB"},  // ZWJ sequence
           {u"e\u0301mile", u"E\u0301"},                                        // combining mark
           {u"سارة", u"س"},
       }) {
    // Leading whitespace is skipped and a blank name gives "?". The flag, ZWJ and accent cases
    // each span several code points, so taking one QChar would split them.
    EXPECT_EQ(avatar::letter(QString::fromUtf16(c.name)), QString::fromUtf16(c.letter));
  }
}

TEST(Avatar, ColoursSizesAndStack) {
  EXPECT_EQ(avatar::colours(5).background, 0xFF1F2A44u);
  EXPECT_EQ(avatar::colours(5).letter, 0xFFB4BFD6u);
  // These values fit a table of eight pairs: 13 mod 8 is 5, -1 wraps to 7 and -8 to 0.
  EXPECT_EQ(avatar::colours(13).background, avatar::colours(5).background);
  // Negative numbers still pick a pair: floor modulo.
  EXPECT_EQ(avatar::colours(-1).background, avatar::colours(7).background);
  EXPECT_EQ(avatar::colours(-8).background, avatar::colours(0).background);
  // INT_MIN has no positive counterpart in an int, so negating it would overflow; as a multiple of
  // 8 it lands on pair 0.
  EXPECT_EQ(avatar::colours(INT_MIN).background, avatar::colours(0).background);

  EXPECT_EQ(avatar::fontSize(28), 12);
  EXPECT_EQ(avatar::fontSize(29), 15);
  EXPECT_EQ(avatar::fontSize(44), 15);
  EXPECT_EQ(avatar::fontSize(45), 17);
  // A size passed explicitly wins over the 17 that the diameter would give.
  EXPECT_EQ(avatar::fontSize(45, 9), 9);

  // Each avatar after the first adds 32, so three take 40 + 2 * 32 = 104.
  EXPECT_EQ(avatar::stackWidth(3, 40, 5), 104);
  // The last argument caps the count: two of the five are measured, 40 + 32 = 72.
  EXPECT_EQ(avatar::stackWidth(5, 40, 2), 72);
  EXPECT_EQ(avatar::stackWidth(0, 40, 2), 0);
  EXPECT_EQ(avatar::stackWidth(3, 40, -1), 0);
}

TEST(Logo, VariantPulseAndColours) {
  EXPECT_EQ(logo::effectiveVariant(20, std::nullopt), PruvelLogoVariant::small);
  EXPECT_EQ(logo::effectiveVariant(21, std::nullopt), PruvelLogoVariant::full);
  // An explicit variant is kept even at a size that would otherwise choose small.
  EXPECT_EQ(logo::effectiveVariant(12, PruvelLogoVariant::hero), PruvelLogoVariant::hero);
  EXPECT_FALSE(logo::pulses(true, PruvelLogoVariant::small));
  EXPECT_TRUE(logo::pulses(true, PruvelLogoVariant::mono));
  EXPECT_FALSE(logo::pulses(false, PruvelLogoVariant::full));

  // The alpha byte 0x80 is left out and the hex digits are lower case.
  EXPECT_EQ(logo::svgColour(QColor::fromRgba(0x800B1222)), QStringLiteral("#0b1222"));
  // The mono logo follows the text colour it is given; the others do not.
  const QString dark = logo::baseSvg(PruvelLogoVariant::mono, QColor(0xE6, 0xEC, 0xF7));
  EXPECT_TRUE(dark.contains(QStringLiteral("#e6ecf7")));
  EXPECT_FALSE(logo::baseSvg(PruvelLogoVariant::full, QColor(0xE6, 0xEC, 0xF7))
                   .contains(QStringLiteral("#e6ecf7")));
  // The hero's top node is in its base and it has no separate top layer.
  EXPECT_TRUE(logo::topNodeSvg(PruvelLogoVariant::hero, Qt::white).isEmpty());
  EXPECT_TRUE(
      logo::baseSvg(PruvelLogoVariant::hero, Qt::white).contains(QStringLiteral("r=\"9\"")));
  EXPECT_TRUE(
      logo::pulseSvg(PruvelLogoVariant::full, Qt::white).contains(QStringLiteral("r=\"11.5\"")));
}

TEST(Snack, WidthAndDuration) {
  EXPECT_EQ(snack::width(900), 440);
  // Below 900 there is no fixed width, which is an empty optional and not zero.
  EXPECT_EQ(snack::width(899), std::nullopt);
  EXPECT_EQ(snack::durationMs(true), 5000);
  EXPECT_EQ(snack::durationMs(false), 3000);
}

}  // namespace
