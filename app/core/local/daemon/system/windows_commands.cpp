/*
 * Builds command lines for PowerShell and reg.exe and does the path tests around them, without
 * starting anything itself. Each program is named by its full path under the given system folder,
 * so no search path decides which one runs. Text that PowerShell will parse goes through
 * powerShellQuoted() first, while the reg.exe arguments are kept as separate strings.
 */
#include "windows_commands.h"

namespace mw::daemon_system {

namespace {

// The UTF-8 length of a PowerShell single quote at `at`, or 0.
std::size_t singleQuoteAt(std::string_view text, std::size_t at) {
  if (text[at] == '\'') return 1;
  // U+2018..U+201B: E2 80 98..9B.
  if (at + 2 < text.size() && static_cast<unsigned char>(text[at]) == 0xE2 &&
      static_cast<unsigned char>(text[at + 1]) == 0x80) {
    // For example, U+2019 is E2 80 99 and gives 3.
    const auto last = static_cast<unsigned char>(text[at + 2]);
    if (last >= 0x98 && last <= 0x9B) return 3;
  }
  return 0;
}

std::string regExe(std::string_view systemFolder) {
  return std::string(systemFolder) + "\\reg.exe";
}

std::string folderOf(std::string_view path, char separator) {
  const std::size_t cut = path.rfind(separator);
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

}  // namespace

std::string powerShellQuoted(std::string_view text) {
  std::string out = "'";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t quote = singleQuoteAt(text, i);
    if (quote > 0) {
      out.append(text.substr(i, quote));
      out.append(text.substr(i, quote));
      i += quote;
    } else {
      // Copying byte by byte keeps other characters whole: in valid UTF-8 neither 0x27 nor 0xE2
      // occurs as a later byte of a character, so no quote is found in the middle of one. The text
      // it's becomes 'it''s'.
      out += text[i++];
    }
  }
  return out + "'";
}

ProcessCommand elevationCommand(std::string_view systemFolder, std::string_view daemon,
                                std::string_view argument) {
  // Without -PassThru, Start-Process returns no object and $p would have no exit code to pass on.
  std::string command = "$p = Start-Process -FilePath " + powerShellQuoted(daemon) +
                        " -ArgumentList " + powerShellQuoted(argument) +
                        " -Verb RunAs -WindowStyle Hidden -Wait -PassThru; exit $p.ExitCode";
  return {std::string(systemFolder) + "\\WindowsPowerShell\\v1.0\\powershell.exe",
          {"-NoProfile", "-NonInteractive", "-Command", std::move(command)}};
}

ProcessCommand runKeyQuery(std::string_view systemFolder) {
  return {regExe(systemFolder), {"query", std::string(kRunKey), "/v", std::string(kRunValue)}};
}

std::optional<ProcessCommand> runKeyAdd(std::string_view systemFolder,
                                        std::string_view appExecutable) {
  for (const char c : appExecutable) {
    // A double quote would end the quoted path early and turn the rest into arguments.
    if (c == '"' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7F) return std::nullopt;
  }
  std::string value = "\"" + std::string(appExecutable) + "\" --tray";
  // With /f, reg.exe overwrites an existing value without asking, so adding twice is harmless.
  return ProcessCommand{regExe(systemFolder),
                        {"add", std::string(kRunKey), "/v", std::string(kRunValue), "/t", "REG_SZ",
                         "/d", std::move(value), "/f"}};
}

ProcessCommand runKeyDelete(std::string_view systemFolder) {
  return {regExe(systemFolder),
          {"delete", std::string(kRunKey), "/v", std::string(kRunValue), "/f"}};
}

std::string besideExecutable(std::string_view executable, char separator, std::string_view name) {
  return folderOf(executable, separator) + separator + std::string(name);
}

bool managedByInstaller(std::string_view executable, char separator,
                        const std::optional<std::string>& programW6432,
                        const std::optional<std::string>& programFiles, const LowerCase& lower) {
  // In a 32-bit process on 64-bit Windows, ProgramFiles names the x86 folder, while ProgramW6432
  // names the native one.
  const std::optional<std::string>& root = programW6432 ? programW6432 : programFiles;
  if (!root) return false;
  // C:\Program Files\Marrowin\app.exe matches a root of C:\Program Files; a program one folder
  // deeper does not.
  return lower(folderOf(executable, separator)) == lower(*root + separator + "Marrowin");
}

}  // namespace mw::daemon_system
