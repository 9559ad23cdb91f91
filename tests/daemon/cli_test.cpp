/*
 * Checks the command line from its words to its output. The first tests run whole commands and
 * compare exit status, output and error text exactly; the last calls the option parser and the
 * request builder directly. Options are split from plain words before a command looks at them,
 * which explains many of the error messages expected here.
 */
#include <gtest/gtest.h>

#include "cli.h"
#include "process.h"
#include "test_support.h"

namespace marrowind {
namespace {

using testing::run_marrowind;

// Compared byte for byte with the real output, so any change to the help text must be made here
// too. Neighbouring literals join without a break: the install entry is one line of output
// although it is split here.
const std::string kHelp =
    "marrowind: Marrowin node daemon\n"
    "\n"
    "Service (needs an elevated administrator):\n"
    "  marrowind install              copy to Program Files, start at boot (before sign-in), start "
    "now\n"
    "  marrowind uninstall [--purge]  stop and remove (--purge also forgets the device)\n"
    "\n"
    "Talk to the running daemon:\n"
    "  marrowind status [--json]\n"
    "  marrowind up --server URL --auth-key mwk_... [--name NAME] [--kind desktop|laptop|server]\n"
    "  marrowind up --server URL      reconnect with the existing identity\n"
    "  marrowind down                 go offline, keep the identity\n"
    "  marrowind logout               forget the identity\n"
    "  marrowind set --unattended on|off   stay connected before anyone signs in\n"
    "\n"
    "Development:\n"
    "  marrowind run --dev            run in this console, as you, with its own pipe and state\n"
    "  (add --dev to the commands above to talk to it)\n";

TEST(CommandLine, HelpAndVersion) {
  // Guards the expected text itself, so an accidental edit to this copy is reported before the
  // comparisons run.
  ASSERT_EQ(kHelp.size(), 822u);
  // No words, an empty word and an unknown command all print the help and succeed. Commands are
  // case-sensitive, so STATUS counts as unknown. A flag after help is accepted, but a plain word
  // is not, as the next test shows.
  const std::vector<std::vector<std::string>> help_cases = {
      {}, {"help"}, {"HELP"}, {"-h"}, {"--help"}, {""}, {"STATUS"}, {"help", "--json"}};
  for (const auto& args : help_cases) {
    auto r = run_marrowind(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kHelp);
    EXPECT_EQ(r.err, "");
  }
  for (const char* word : {"version", "--version"}) {
    // An option the command does not know is accepted as long as it has a value.
    auto r = run_marrowind({word, "--x", "value"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "marrowind 0.1.0\n");
  }
}

TEST(CommandLine, ArgumentErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"help", "word"}, "marrowind: unexpected argument \"word\"\n"},
      {{"version", "--x"}, "marrowind: --x needs a value\n"},
      {{"up", "--server=x"}, "marrowind: --server=x needs a value\n"},
      {{"status", "-dev"}, "marrowind: unexpected argument \"-dev\"\n"},
      {{"status", "-"}, "marrowind: unexpected argument \"-\"\n"},
      {{"status", "a\"b\\c\td\x01"}, "marrowind: unexpected argument \"a\\\"b\\\\c\\td\\u{1}\"\n"},
      {{"status", "--"}, "marrowind: -- needs a value\n"},
      {{"up", "--server", "--auth-key", "mwk_1"}, "marrowind: unexpected argument \"mwk_1\"\n"},
      {{"up", "--auth-key", "mwk_1"}, "marrowind: --server is required\n"},
      {{"set", "--unattended", "ON"}, "marrowind: --unattended must be on or off, not \"ON\"\n"},
      {{"status", "\xff"}, "marrowind: unexpected argument \"\xEF\xBF\xBD\"\n"},
  };
  for (const auto& c : cases) {
    auto r = run_marrowind(c.args);
    // Errors go to the error stream only, so a script reading the output gets nothing from a
    // failed command.
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(CommandLine, OptionsAndRequests) {
  // Read from left to right, dev stands alone and takes no value, while name takes the following
  // --json as its value.
  auto opts = parse_options(
      {"--server", "a", "--dev", "--server", "b", "--os-version", "11", "--name", "--json"});
  ASSERT_TRUE(opts);
  EXPECT_EQ(opts->value("server"), "a");  // the first one decides
  EXPECT_TRUE(opts->flag("dev"));
  EXPECT_FALSE(opts->flag("json"));  // taken as the value of --name
  auto up = build_request("up", *opts);
  // The result has two layers: the outer one says whether the options were valid, the inner one
  // whether there is a request to send.
  ASSERT_TRUE(up && *up);
  // Only the first server and the name arrive. The value 11 given for os-version appears in no
  // field.
  EXPECT_EQ(up->value(),
            (Request{Request::Up{"a", std::nullopt, "--json", std::nullopt, std::nullopt}}));

  struct SetCase {
    std::vector<std::string> args;
    std::optional<bool> want;
  } sets[] = {{{"--unattended", "yes"}, true},
              {{"--unattended", "true"}, true},
              {{"--unattended", "on"}, true},
              {{"--unattended", "no"}, false},
              {{"--unattended", "off"}, false},
              {{"--unattended", "false"}, false},
              {{}, std::nullopt}};
  // Three spellings count for each side. Without the option the field stays empty, which is
  // distinct from switching it off.
  for (const auto& c : sets) {
    auto set = build_request("set", *parse_options(c.args));
    ASSERT_TRUE(set && *set);
    EXPECT_EQ(std::get<Request::Set>(set->value().command).unattended, c.want);
  }
  // Installing is not something to ask of a running daemon, so no request can be built for it.
  EXPECT_FALSE(build_request("install", Options{}));
}

}  // namespace
}  // namespace marrowind
