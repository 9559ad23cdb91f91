/*
 * Checks text conversions against exact expected strings: UTC timestamps, escaping and quoting,
 * the OS version and release names, and UTF-8 to UTF-16 and back. The tests hand literals straight
 * to the functions and share no state, so they can run in any order. Most are tables walked by one
 * loop, whose message prints the input of the row that failed.
 */
#include <gtest/gtest.h>

#include "logger.h"
#include "os_text.h"
#include "text_escape.h"
#include "wide_text.h"

namespace marrowind {
namespace {

WallTime at(long long unix_secs) {
  return WallTime(std::chrono::seconds(unix_secs));
}

// Times before 1970 are clamped to the epoch, so -1 and a date 400 days earlier give the same
// text. 1709251199 and 1709251200 are the two sides of midnight after 29 February 2024. 2000 has
// that day because it divides by 400, while 2100 does not.
TEST(UtcTimestamp, CivilDatesAcrossLeapDaysAndTheEpoch) {
  struct Case {
    long long secs;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {-1, "1970-01-01T00:00:00Z"},
      {-86400 * 400, "1970-01-01T00:00:00Z"},
      {1709251199, "2024-02-29T23:59:59Z"},
      {1709251200, "2024-03-01T00:00:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {4107542400, "2100-03-01T00:00:00Z"},  // 2100 is not a leap year
      {4107542399, "2100-02-28T23:59:59Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_utc_timestamp(at(c.secs)), c.text) << c.secs;
}

TEST(TextEscape, ControlCharactersAndQuoting) {
  // Only the escape byte of a colour sequence is rewritten; the "[31m" behind it stays as ordinary
  // text.
  EXPECT_EQ(escape_control("a\tb\r\nc\x1b[31m\x7f"), "a\\tb\\r\\nc\\u{1b}[31m\\u{7f}");
  // Backslashes, quotes and valid non-ASCII letters pass through escape_control unchanged;
  // quote_text is the one that escapes quotes and backslashes.
  EXPECT_EQ(escape_control("HOST\\user \"q\" é"), "HOST\\user \"q\" é");
  // Each invalid byte becomes its own U+FFFD (EF BF BD), so two bad bytes give two of them.
  EXPECT_EQ(escape_control("bad\xff\xfe"), "bad\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(escape_control("\xc2\x85"), "\\u{85}");  // C1 next line
  EXPECT_EQ(quote_text("a\"b\\c\x01"), "\"a\\\"b\\\\c\\u{1}\"");
  EXPECT_EQ(quote_text(""), "\"\"");
}

// Build 22000 is the first that counts as 11. A build that is absent or not wholly a 32-bit number
// becomes 0, and so 10: a leading plus is accepted, a leading space or trailing letter is not. An
// empty display version is treated like a missing one, which avoids a doubled space.
TEST(OsVersionText, BuildNumberParsingAndMajorVersion) {
  struct Case {
    std::optional<std::string> build, display;
    const char* text;
  } cases[] = {
      {"22000", std::nullopt, "11 (22000)"},
      {"21999", std::nullopt, "10 (21999)"},
      {std::nullopt, "22H2", "10 22H2 (0)"},
      {" 19045", std::nullopt, "10 (0)"},
      {"19045a", std::nullopt, "10 (0)"},
      {"+22631", "23H2", "11 23H2 (22631)"},
      {"+", std::nullopt, "10 (0)"},
      {"4294967296", std::nullopt, "10 (0)"},  // overflows 32 bits
      {"4294967295", std::nullopt, "11 (4294967295)"},
      {"19045", "", "10 (19045)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(os_version_text(c.build, c.display), c.text) << c.build.value_or("<none>");
}

// The last assignment of a key wins. Inside double quotes a backslash escapes a quote, a dollar
// sign, a backslash or a backtick; a bare command substitution makes the value unusable. A blank
// or malformed PRETTY_NAME gives way to NAME before the fallback is used.
TEST(OsReleaseName, PrettyNameAsTheShellReadsIt) {
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
      {"PRETTY_NAME=Alpine\n", "Alpine"},
      {"# PRETTY_NAME=\"commented\"\r\n  PRETTY_NAME=\"Fedora 40\"  \r\n", "Fedora 40"},
      {"PRETTY_NAME=\"Say \\\"hi\\\" \\$HOME \\\\ \\`x\\`\"", "Say \"hi\" $HOME \\ `x`"},
      {"PRETTY_NAME=\"Old\"\nPRETTY_NAME=\"New\"\n", "New"},
      // No usable PRETTY_NAME: the NAME.
      {"NAME=Gentoo\n", "Gentoo"},
      {"PRETTY_NAME=\"\"\nNAME=\"Void\"\n", "Void"},
      {"PRETTY_NAME=\"   \"\nNAME=Void\n", "Void"},
      {"PRETTY_NAME=\"unterminated\nNAME=Void\n", "Void"},
      {"PRETTY_NAME=two words\nNAME=Void\n", "Void"},
      {"PRETTY_NAME=\"a\"b\"\nNAME=Void\n", "Void"},
      {"PRETTY_NAME=\"$(reboot)\"\nNAME=Void\n", "Void"},
      {"PRETTY_NAME=\"bell\x07\"\nNAME=Void\n", "Void"},
      {"PRETTY_NAME=\"bad \xff utf-8\"\nNAME=Void\n", "Void"},
      {"PRETTY_NAME =\"spaced\"\nXPRETTY_NAME=\"other\"\nNAME=Void\n", "Void"},
      // Neither: the fallback.
      {"", "Linux"},
      {"ID=debian\n", "Linux"},
      {"\x7f\x45LF\x02\x01", "Linux"},
  };
  for (const auto& c : cases) EXPECT_EQ(os_release_name(std::string(c.file)), c.name) << c.file;
  EXPECT_EQ(os_release_name(std::nullopt), kOsReleaseFallback);
}

TEST(OsReleaseName, ALongNameIsCutToWhatARegistrationCarries) {
  const std::string long_ascii(70, 'x');
  EXPECT_EQ(os_release_name("PRETTY_NAME=" + long_ascii), std::string(64, 'x'));
  // 63 ASCII bytes, then a two-byte letter that would end at byte 65.
  const std::string name = std::string(63, 'a') + "\xC3\xA9" + "tail";
  // The limit is 64 bytes, but a letter is never split: the two-byte one would fill bytes 64 and
  // 65, so the cut falls back to 63.
  EXPECT_EQ(os_release_name("PRETTY_NAME=\"" + name + "\""), std::string(63, 'a'));
}

TEST(WideText, RoundTripsAndReplacesUnpairedSurrogates) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
  const auto wide = to_wide(text);
  // The result counts its terminator as a character: three single units, two for the emoji's
  // surrogate pair and the NUL make six.
  EXPECT_EQ(wide, std::u16string(u"a\u00e9\u20ac\U0001F600") + u'\0');
  EXPECT_EQ(from_wide(wide.c_str()), text);
  EXPECT_EQ(from_wide(nullptr), "");
  const char16_t lone[] = {u'x', 0xD800, u'y', 0xDC00, 0};
  // 0xD800 is followed by a plain letter and 0xDC00 has no leading half before it, so each becomes
  // U+FFFD and the y between them survives.
  EXPECT_EQ(from_wide(lone), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

}  // namespace
}  // namespace marrowind
