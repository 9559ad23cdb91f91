/*
 * Reads and writes the daemon's state as JSON, with two field tables that drive both directions.
 * Loading reads the file, parses it strictly and sets an unusable one aside, so that the daemon
 * can go on with an empty State. Saving serializes to a temporary file and renames it over the old
 * one. A field that is added to State but not to a table is neither read nor written.
 */
#include "state.h"

#include <array>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "logger.h"
#include "platform_fs.h"
#include "quarantine.h"
#include "strict_json.h"

namespace marrowind {
namespace {

using TextField = std::optional<std::string> State::*;
// The order counts: it is the order of the written lines and the position of each field in the
// array form, where server is item 0 and owner_name item 8.
constexpr std::array<std::pair<const char*, TextField>, 9> kTextFields{{
    {"server", &State::server},
    {"device_id", &State::device_id},
    {"device_token", &State::device_token},
    {"node_private_key", &State::node_private_key},
    {"name", &State::name},
    {"mesh_ip", &State::mesh_ip},
    {"fqdn", &State::fqdn},
    {"owner_sid", &State::owner_sid},
    {"owner_name", &State::owner_name},
}};
using BoolField = bool State::*;
// In the array form these follow the text fields, want_running as item 9 and unattended as item
// 10.
constexpr std::array<std::pair<const char*, BoolField>, 2> kBoolFields{{
    {"want_running", &State::want_running},
    {"unattended", &State::unattended},
}};

using Type = JsonValue::Type;

// The top level is kept, nested values by their type; a key given twice
// there refuses the file.
constexpr StrictJsonOptions kStateReading{1, true, std::size_t{1} << 20,
                                          StrictJsonOptions::Duplicates::Refuse, true};

// Null clears the field, which matches how serialize_state writes an empty one. Any type other
// than null or string refuses the whole file.
bool take_text(const JsonValue& v, std::optional<std::string>& out) {
  if (v.type == Type::Null) {
    out.reset();
    return true;
  }
  if (v.type != Type::String) return false;
  out = v.text;
  return true;
}

// Unlike the text fields, a flag may not be null.
bool take_bool(const JsonValue& v, bool& out) {
  if (v.type != Type::Boolean) return false;
  out = v.boolean;
  return true;
}

std::string json_string(const std::string& s) {
  // With the replace handler, invalid UTF-8 in a value becomes the replacement character; the
  // default handler would throw here.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<State> parse_state(std::string_view text) {
  auto doc = read_strict_json(text, kStateReading);
  if (!doc) return std::nullopt;
  State state;
  if (doc->type == Type::Object) {
    // Names in neither table are ignored, and fields the object does not name keep their defaults.
    for (const auto& [name, value] : doc->members) {
      for (const auto& [key, field] : kTextFields)
        if (name == key && !take_text(value, state.*field)) return std::nullopt;
      for (const auto& [key, field] : kBoolFields)
        if (name == key && !take_bool(value, state.*field)) return std::nullopt;
    }
    return state;
  }
  if (doc->type == Type::Array) {
    const auto& e = doc->items;
    // The flags may be left off the end, so 9 to 11 items are accepted.
    if (e.size() < kTextFields.size() || e.size() > kTextFields.size() + kBoolFields.size())
      return std::nullopt;
    std::size_t i = 0;
    for (const auto& [key, field] : kTextFields)
      if (!take_text(e[i++], state.*field)) return std::nullopt;
    for (const auto& [key, field] : kBoolFields) {
      // With 10 items, want_running is read from item 9 and unattended stays false.
      if (i < e.size() && !take_bool(e[i], state.*field)) return std::nullopt;
      ++i;
    }
    return state;
  }
  return std::nullopt;
}

std::string serialize_state(const State& state) {
  std::string out = "{\n";
  bool first = true;
  const auto line = [&](const char* key, const std::string& value) {
    if (!first) out += ",\n";
    first = false;
    out += fmt::format("  \"{}\": {}", key, value);
  };
  for (const auto& [key, field] : kTextFields) {
    const auto& v = state.*field;
    line(key, v ? json_string(*v) : "null");
  }
  for (const auto& [key, field] : kBoolFields) line(key, state.*field ? "true" : "false");
  out += "\n}";
  return out;
}

Result<State, std::string> load_state(const std::filesystem::path& path, Logger& logger,
                                      const WallClock& clock) {
  // Far beyond any real state: a larger file is not one, and is set aside
  // unread rather than read whole.
  constexpr std::size_t kMaxStateBytes = 1 << 20;
  auto bytes = platform::read_file(path, kMaxStateBytes);
  if (!bytes) {
    // Only a missing file counts as an empty State. Other read errors are returned and leave the
    // file where it is.
    if (bytes.error().not_found) return State{};
    return fail(bytes.error().text());
  }
  if (bytes->size() <= kMaxStateBytes)
    if (auto state = parse_state(*bytes)) return *state;
  auto moved = quarantine_path(path, "corrupt-", clock);
  // If the file cannot be moved, loading fails, so no empty State is handed out while the unusable
  // file is still in place.
  if (!moved) return fail(moved.error().text());
  log_line(logger, fmt::format("the state file could not be read; moved aside to {}",
                               moved->filename().string()));
  return State{};
}

Result<void> save_state(const State& state, const std::filesystem::path& path) {
  auto tmp = path;
  // Gives state.json.tmp beside state.json, as replace_extension adds the dot itself. Staying in
  // the same folder keeps the rename on one volume.
  tmp.replace_extension("json.tmp");
  // The content must be on disk before the rename, or a crash could leave the new name on
  // incomplete data.
  if (auto r = platform::write_file_synced(tmp, serialize_state(state)); !r) return r;
  if (auto r = platform::rename_replace(tmp, path); !r) return r;
  // The rename is done; a failed folder flush only weakens durability.
  (void)platform::sync_folder(path.parent_path().empty() ? "." : path.parent_path());
  return {};
}

}  // namespace marrowind
