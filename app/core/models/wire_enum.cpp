/*
 * Finds the enumerator name that a JSON text stands for, accepting camel case, snake case and
 * dashes.
 */
#include "core/models/wire_enum.h"

#include <nlohmann/json.hpp>

bool wireNameMatches(std::string_view name, std::string_view text) {
  if (name == text) return true;
  std::size_t j = 0;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z') {
      // A capital stands for an underscore and its small letter: the N of "exitNode" matches "_n"
      // in "exit_node".
      if (j + 1 >= text.size() || text[j] != '_' || text[j + 1] != c - 'A' + 'a') return false;
      j += 2;
    } else {
      if (j >= text.size() || text[j] != c) return false;
      ++j;
    }
  }
  // Rejects text that goes on after the name ends, such as "tcpx" for "tcp".
  return j == text.size();
}

std::optional<std::size_t> wireIndexOf(std::span<const std::string_view> names,
                                       const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& raw = *value.get_ptr<const nlohmann::json::string_t*>();
  std::string_view text = raw;
  // Declared outside the branch because text may point into it during the search below.
  std::string dashed;
  if (raw.find('-') != std::string::npos) {
    dashed = raw;
    for (char& c : dashed) {
      if (c == '-') c = '_';
    }
    text = dashed;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (wireNameMatches(names[i], text)) return i;
  }
  return std::nullopt;
}
