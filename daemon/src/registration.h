#pragma once

#include <string>
#include <string_view>

#include "caller.h"
#include "daemon_shared.h"
#include "local_api.h"
#include "node_key.h"

namespace marrowind {

// The "up" command: takes state_lock itself; on success the connection
// handler answers with a fresh status.
Result<void, ErrorBody> handle_up(DaemonShared& shared, const Request::Up& up,
                                  const Caller& caller);

// "http(s)://host[/path]" without trailing "/", or "bad_request".
Result<std::string, ErrorBody> normalize_server_url(std::string_view text);

// The stored key when it belongs to this server, else a fresh one; the
// "internal" error when the stored key is unusable. With state_lock held.
Result<NodeKeyPair, ErrorBody> derive_node_key(const State& state, const std::string& server);

// At most 32 characters of a-z, 0-9 and "-"; "windows-pc" when nothing is left.
std::string device_name_slug(std::string_view text);

}  // namespace marrowind
