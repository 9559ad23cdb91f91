#pragma once
// The command line of marrowind.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "local_api.h"
#include "result.h"

namespace marrowind {

struct OptionEntry {
  std::string name;                  // without the leading "--"
  std::optional<std::string> value;  // none for the flags --dev, --json, --purge
};

class Options {
 public:
  std::vector<OptionEntry> entries;
  // The first entry of that name decides.
  const OptionEntry* find(std::string_view name) const;
  bool flag(std::string_view name) const { return find(name) != nullptr; }
  std::optional<std::string> value(std::string_view name) const;
};

// The arguments after the subcommand; the error is the text to print.
Result<Options, std::string> parse_options(const std::vector<std::string>& args);

// Builds the request of a client subcommand ("status", "up", "down",
// "logout", "set"); nullopt for any other word.
std::optional<Result<Request, std::string>> build_request(std::string_view subcommand,
                                                          const Options& options);

extern const std::string_view kHelpText;

// The arguments without the program's path; gives the exit status and has
// written any error line. `run` never returns.
int cli_main(const std::vector<std::string>& args);

}  // namespace marrowind
