#pragma once
// The app's Windows decisions as plain functions over UTF-8 text: the
// elevated start of the daemon through PowerShell, the Run-key entry
// through reg.exe and the installer-folder test. The caller only starts
// the program with these arguments, each passed as one argument, no shell.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw::daemon_system {

struct ProcessCommand {
  std::string program;
  std::vector<std::string> arguments;

  bool operator==(const ProcessCommand&) const = default;
};

inline constexpr std::string_view kRunKey =
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kRunValue = "Marrowin";

// A PowerShell single-quoted string literal of `text`. PowerShell ends such
// a literal at any of U+0027 and U+2018 to U+201B, so each of the five is
// doubled (which PowerShell reads back as that one character).
std::string powerShellQuoted(std::string_view text);

// powershell.exe from the system folder, starting `daemon` elevated with
// `argument`, waiting for it and exiting with its exit code.
ProcessCommand elevationCommand(std::string_view systemFolder, std::string_view daemon,
                                std::string_view argument);

// reg.exe from the system folder: whether the Run-key value exists.
ProcessCommand runKeyQuery(std::string_view systemFolder);
// Sets the Run-key value to the quoted executable and "--tray"; none for a
// path that a double quote or a control character would break out of.
std::optional<ProcessCommand> runKeyAdd(std::string_view systemFolder,
                                        std::string_view appExecutable);
ProcessCommand runKeyDelete(std::string_view systemFolder);

// `name` in the folder of `executable`, whose folders are split at
// `separator`.
std::string besideExecutable(std::string_view executable, char separator, std::string_view name);

using LowerCase = std::function<std::string(std::string_view)>;

// Whether the folder of `executable`, lower-cased, equals ProgramW6432 (or,
// when that is not set, ProgramFiles) + separator + "Marrowin", lower-cased:
// a plain text comparison with no path normalisation. False when neither is
// set.
bool managedByInstaller(std::string_view executable, char separator,
                        const std::optional<std::string>& programW6432,
                        const std::optional<std::string>& programFiles, const LowerCase& lower);

}  // namespace mw::daemon_system
