/*
 * Checks the exact text of the commands that the mw::daemon_system functions build, without
 * starting a program. Quoting for PowerShell is tested from two sides: built strings are compared
 * with expected ones, and for awkward paths the finished script is read back by a small tokenizer,
 * which must give the original path again. The registry commands are compared as whole
 * ProcessCommand values, with refused paths as the failing side. The last test covers the pure
 * path helpers, which get their separator and case folding as arguments and so can be tried with
 * either path style.
 */
#include "windows_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sys = mw::daemon_system;

namespace {

const std::string kSystem = "C:\\Windows\\System32";
// -Wait holds the script until the elevated process ends and -PassThru returns its object, so
// $p.ExitCode can become PowerShell's own exit code.
const std::string kTail = " -Verb RunAs -WindowStyle Hidden -Wait -PassThru; exit $p.ExitCode";

// U+0027 and the four quotation marks PowerShell also takes for one.
const char* const kQuotes[] = {"'", "\u2018", "\u2019", "\u201A", "\u201B"};

// Turns UTF-8 into code points so that readLiteral can compare whole characters; the input must be
// well formed, since the length comes from the lead byte alone.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The shift keeps the lead byte's payload bits. U+2019 is E2 80 99: n is 3, E2 & 0x0F gives 2,
    // and two rounds of six bits give 0x80 and then 0x2019.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += static_cast<std::size_t>(n);
  }
  return out;
}

bool isSingleQuote(char32_t c) {
  return c == U'\'' || (c >= 0x2018 && c <= 0x201B);
}

// Reads one single-quoted literal at `at` the way PowerShell's tokenizer
// does: any of the five quotes opens and closes it, two in a row stand for
// the second. Returns the value and moves `at` past the closing quote.
std::u32string readLiteral(const std::u32string& text, std::size_t& at) {
  // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void.
  EXPECT_TRUE(at < text.size() && isSingleQuote(text[at]));
  std::u32string value;
  for (++at; at < text.size(); ++at) {
    if (isSingleQuote(text[at])) {
      // A lone quote ends the literal, also at the end of the text. In a pair `at` steps onto the
      // second quote, which is then added as text, so 'a''b' reads as a'b.
      if (at + 1 >= text.size() || !isSingleQuote(text[at + 1])) {
        ++at;
        return value;
      }
      ++at;
    }
    value += text[at];
  }
  ADD_FAILURE() << "unterminated literal";
  return value;
}

// Leaves bytes outside A to Z alone, so multi-byte UTF-8 characters pass through unchanged.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

TEST(WindowsCommands, PowerShellQuotingDoublesAllFiveSingleQuotes) {
  EXPECT_EQ(sys::powerShellQuoted(""), "''");
  EXPECT_EQ(sys::powerShellQuoted("C:\\Program Files\\a$b`c;d\"e"),
            "'C:\\Program Files\\a$b`c;d\"e'");
  for (const char* q : kQuotes) {
    // One quote inside and two at the end: for the apostrophe a'b'' must become 'a''b''''', which
    // is four for the pair and one that closes.
    const std::string text = std::string("a") + q + "b" + q + q;
    EXPECT_EQ(sys::powerShellQuoted(text), std::string("'a") + q + q + "b" + q + q + q + q + "'")
        << q;
  }
  // Neighbours of the four marks are ordinary text.
  EXPECT_EQ(sys::powerShellQuoted("\u2017\u201C\u201D"), "'\u2017\u201C\u201D'");
}

TEST(WindowsCommands, ElevationCommandKeepsHostileFolderNamesInsideTheLiteral) {
  const std::string plain = "C:\\Program Files\\Marrowin\\marrowind.exe";
  const sys::ProcessCommand command = sys::elevationCommand(kSystem, plain, "install");
  EXPECT_EQ(command.program, "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
  EXPECT_EQ(command.arguments,
            (std::vector<std::string>{
                "-NoProfile", "-NonInteractive", "-Command",
                "$p = Start-Process -FilePath 'C:\\Program Files\\Marrowin\\marrowind.exe' "
                "-ArgumentList 'install'" +
                    kTail}));

  // A folder named to close the literal and run its own command.
  EXPECT_EQ(sys::elevationCommand(kSystem, "C:\\x\u2019; calc; \u2018\\marrowind.exe", "uninstall")
                .arguments.back(),
            "$p = Start-Process -FilePath 'C:\\x\u2019\u2019; calc; \u2018\u2018\\marrowind.exe' "
            "-ArgumentList 'uninstall'" +
                kTail);

  std::vector<std::string> hostile;
  for (const char* q : kQuotes) {
    hostile.push_back(std::string("C:\\Users\\o") + q + "; Start-Process calc; " + q +
                      "\\marrowind.exe");
    // An odd run is the case where pairing could go wrong: three quotes must become six, which
    // read back as three.
    hostile.push_back(std::string("C:\\") + q + q + q + "\\marrowind.exe");
  }
  hostile.push_back("C:\\a'\u2018\u2019\u201A\u201B$(calc)`\\marrowind.exe");
  for (const std::string& path : hostile) {
    // Element 3 is the script, after the three switches.
    const std::u32string text =
        decode(sys::elevationCommand(kSystem, path, "install").arguments[3]);
    const std::u32string head = U"$p = Start-Process -FilePath ";
    ASSERT_EQ(text.substr(0, head.size()), head) << path;
    std::size_t at = head.size();
    // A quote left single would stop readLiteral early, so both this value and the rest of the
    // script compared next would differ.
    EXPECT_EQ(readLiteral(text, at), decode(path)) << path;
    EXPECT_EQ(text.substr(at), decode(" -ArgumentList 'install'" + kTail)) << path;
  }
}

TEST(WindowsCommands, RunKeyCommands) {
  const std::string reg = "C:\\Windows\\System32\\reg.exe";
  const std::string key = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  // The query carries no /f; add and delete do, so that reg.exe does not stop to ask for
  // confirmation.
  EXPECT_EQ(sys::runKeyQuery(kSystem),
            (sys::ProcessCommand{reg, {"query", key, "/v", "Marrowin"}}));
  EXPECT_EQ(sys::runKeyDelete(kSystem),
            (sys::ProcessCommand{reg, {"delete", key, "/v", "Marrowin", "/f"}}));
  EXPECT_EQ(sys::runKeyAdd(kSystem, "C:\\Users\\o'k\\Apps\\marrowin.exe"),
            (sys::ProcessCommand{reg,
                                 {"add", key, "/v", "Marrowin", "/t", "REG_SZ", "/d",
                                  "\"C:\\Users\\o'k\\Apps\\marrowin.exe\" --tray", "/f"}}));
  // A path that would end the quoted program early is refused.
  for (const char* bad : {"C:\\a\"b\\marrowin.exe", "C:\\a\nb\\marrowin.exe", "C:\\a\tb.exe"})
    EXPECT_EQ(sys::runKeyAdd(kSystem, bad), std::nullopt) << bad;
}

TEST(WindowsCommands, InstallerFolderIsAPlainCaseBlindTextComparison) {
  struct Case {
    std::optional<std::string> w6432;
    std::optional<std::string> files;
    const char* app;
    bool managed;
  };
  // Paths are not normalised: a trailing backslash, a short 8.3 name or an extra bin folder each
  // make the match fail. An empty ProgramW6432 still counts as set and hides ProgramFiles.
  const Case cases[] = {
      {"C:\\Program Files", std::nullopt, "C:\\Program Files\\Marrowin\\marrowin.exe", true},
      {"C:\\Program Files", std::nullopt, "c:\\PROGRAM FILES\\marrowin\\marrowin.exe", true},
      {std::nullopt, "C:\\Program Files", "C:\\Program Files\\Marrowin\\marrowin.exe", true},
      // ProgramW6432 wins even when ProgramFiles would match.
      {"D:\\Apps", "C:\\Program Files", "C:\\Program Files\\Marrowin\\marrowin.exe", false},
      {"", "C:\\Program Files", "C:\\Program Files\\Marrowin\\marrowin.exe", false},
      {"C:\\Program Files\\", std::nullopt, "C:\\Program Files\\Marrowin\\marrowin.exe", false},
      {"C:\\Program Files", std::nullopt, "C:\\PROGRA~1\\Marrowin\\marrowin.exe", false},
      {"C:\\Program Files", std::nullopt, "C:\\Program Files\\Marrowin\\bin\\marrowin.exe", false},
      {std::nullopt, std::nullopt, "C:\\Program Files\\Marrowin\\marrowin.exe", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sys::managedByInstaller(c.app, '\\', c.w6432, c.files, lowerAscii), c.managed)
        << c.app;
  EXPECT_EQ(sys::besideExecutable("C:\\A b\\marrowin.exe", '\\', "marrowind.exe"),
            "C:\\A b\\marrowind.exe");
  // With '/' as separator the backslash is part of a folder name, so the cut comes after a\b and
  // not inside it.
  EXPECT_EQ(sys::besideExecutable("/opt/a\\b/marrowin", '/', "marrowind"), "/opt/a\\b/marrowind");
}

}  // namespace
