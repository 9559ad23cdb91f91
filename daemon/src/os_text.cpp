/*
 * Works out the operating system's name and version text from raw system values. os_version_text
 * formats a build number and a display version; os_release_name searches the text of an os-release
 * file, where field finds an assignment, shell_value unquotes it and usable checks and shortens
 * it. Bad input is never an error here: a bad build counts as 0, and an unusable name gives way to
 * the next choice.
 */
#include "os_text.h"

#include <charconv>
#include <cstdint>

#include <fmt/format.h>

#include "text_escape.h"
#include "unicode_text.h"

namespace marrowind {
namespace {

// CurrentBuild as an unsigned 32-bit number: an optional "+", then digits.
std::uint32_t parse_build(const std::optional<std::string>& text) {
  if (!text) return 0;
  std::string_view s = *text;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return 0;
  for (char c : s)
    if (c < '0' || c > '9') return 0;
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The digits are known to be good by now, so this catches overflow: "4294967296" doesn't fit 32
  // bits and gives 0.
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  return value;
}

constexpr std::size_t kMaxOsText = 64;

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return goes too, so that files with CRLF line ends read the same.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// One assignment's value as the shell reads it: in double quotes (with \",
// \\, \$ and \` escaped), in single quotes, or bare without blanks or
// quotes. Anything else is not a value.
std::optional<std::string> shell_value(std::string_view v) {
  // KEY= with nothing after it is a valid, empty value, not a missing one.
  if (v.empty()) return std::string();
  const char quote = v.front();
  if (quote != '"' && quote != '\'') {
    for (char c : v)
      if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\\' || c == '$' || c == '`')
        return std::nullopt;
    return std::string(v);
  }
  // The size check refuses a lone quote, which would otherwise serve as its own closing quote.
  if (v.size() < 2 || v.back() != quote) return std::nullopt;
  const std::string_view inner = v.substr(1, v.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    // An escaped double quote is consumed together with its backslash below, so a quote met here
    // would have ended the value early.
    if (c == quote) return std::nullopt;
    if (quote == '"' && c == '\\' && i + 1 < inner.size() &&
        std::string_view("\"\\$`").find(inner[i + 1]) != std::string_view::npos) {
      out += inner[++i];
      continue;
    }
    // What is left in double quotes would need the shell to act: "a\"b" gives a"b, but "$HOME" is
    // refused. In single quotes these characters are plain text.
    if (quote == '"' && (c == '\\' || c == '$' || c == '`')) return std::nullopt;
    out += c;
  }
  return out;
}

std::optional<std::string> field(std::string_view text, std::string_view key) {
  std::optional<std::string> found;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trim_blanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The length test comes first so that the index of '=' stays inside the line. The key must be
    // followed directly by '=', so NAME doesn't match NAME_X=1.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
      continue;
    // As the shell would, a later assignment wins.
    if (auto value = shell_value(line.substr(key.size() + 1))) found = std::move(value);
  }
  return found;
}

// The name cut to what a registration carries, never inside a character.
std::optional<std::string> usable(const std::optional<std::string>& value) {
  // Refuses a name that escape_control would change, rather than sending it on in altered form.
  if (!value || !is_valid_utf8(*value) || escape_control(*value) != *value) return std::nullopt;
  std::string_view name = trim_unicode_space(*value);
  if (name.size() > kMaxOsText) {
    // If byte 64 is inside a character, the cut moves back to that character's first byte: one
    // occupying bytes 63 to 65 is dropped whole and 63 bytes remain. The second trim removes a
    // blank the cut may have left at the end.
    std::size_t cut = kMaxOsText;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name = trim_unicode_space(name.substr(0, cut));
  }
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

}  // namespace

// Builds from 22000 on are Windows 11. Build "22631" with "23H2" gives "11 23H2 (22631)"; with
// neither value known the text is "10 (0)".
std::string os_version_text(const std::optional<std::string>& current_build,
                            const std::optional<std::string>& display_version) {
  const std::uint32_t build = parse_build(current_build);
  const char* major = build >= 22000 ? "11" : "10";
  if (display_version && !display_version->empty())
    return fmt::format("{} {} ({})", major, *display_version, build);
  return fmt::format("{} ({})", major, build);
}

std::string os_release_name(const std::optional<std::string>& os_release) {
  if (os_release) {
    // NAME is tried not only when PRETTY_NAME is absent but also when its value is malformed,
    // blank or otherwise refused by usable.
    if (auto name = usable(field(*os_release, "PRETTY_NAME"))) return *name;
    if (auto name = usable(field(*os_release, "NAME"))) return *name;
  }
  return std::string(kOsReleaseFallback);
}

}  // namespace marrowind
