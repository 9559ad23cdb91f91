#pragma once
// The persisted identity and wishes of the daemon, the file "state.json".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "clock.h"
#include "result.h"

namespace marrowind {

class Logger;

struct State {
  std::optional<std::string> server;
  std::optional<std::string> device_id;
  std::optional<std::string> device_token;
  std::optional<std::string> node_private_key;
  std::optional<std::string> name;
  std::optional<std::string> mesh_ip;
  std::optional<std::string> fqdn;
  std::optional<std::string> owner_sid;
  std::optional<std::string> owner_name;
  bool want_running = false;
  bool unattended = false;

  bool operator==(const State&) const = default;
};

// Strict reading of the file's text; nullopt for anything malformed.
std::optional<State> parse_state(std::string_view text);
// The pretty form written to disk (no line break after the final brace).
std::string serialize_state(const State& state);

// Reads the state file. Missing: an empty State. Unparsable: moved aside as
// "state.corrupt-<seconds>" (logged) and an empty State. The error is the
// text that start-up fails with.
Result<State, std::string> load_state(const std::filesystem::path& path, Logger& logger,
                                      const WallClock& clock = system_wall_clock());

// Writes state.json.tmp, flushes it to disk, renames it over state.json and
// flushes the folder: a crash leaves the old or the new state, never neither.
Result<void> save_state(const State& state, const std::filesystem::path& path);

}  // namespace marrowind
