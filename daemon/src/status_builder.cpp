/*
 * Derives the one-word state and the other status fields from the daemon's shared state, its
 * runtime status and the caller. Whether the daemon is online is settled first, because the choice
 * of state depends on it.
 */
#include "status_builder.h"

#include "logger.h"

namespace marrowind {

Status build_status_locked(DaemonShared& shared, const Caller& caller) {
  const State& st = shared.state;
  const RuntimeStatus& rt = shared.status;
  const WallTime now = shared.clock();

  bool online = false;
  // A last contact later than now, as after the clock was set back, does not count as online.
  if (rt.last_contact && now >= *rt.last_contact) {
    // The cast drops fractions: with a window of 90 s, a contact 89.9 s ago counts as 89 s and is
    // still online.
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - *rt.last_contact);
    online = age < shared.timings.online_window;
  }
  // A failure since the last contact: nothing gets through now.
  if (rt.last_error) online = false;

  Status s;
  if (!st.device_token) {
    // The first match wins, so a missing token hides every later condition, and a stopped daemon
    // shows no error state.
    s.state = "needs_login";
  } else if (!st.want_running) {
    s.state = "stopped";
  } else if (shared.owner_gate && !st.unattended &&
             (!st.owner_name || !shared.owner_probe(*st.owner_name))) {
    s.state = "waiting_for_owner";
  } else if (online) {
    s.state = rt.approved == false ? "pending_approval" : "connected";
  } else if (!rt.last_error) {
    // No error, but no contact yet or none recent enough.
    s.state = "connecting";
  } else {
    s.state = "error";
  }

  s.version = std::string(kVersion);
  s.mode = shared.mode_text;
  s.server = st.server;
  if (st.device_id) {
    s.device = DeviceInfo{*st.device_id, st.name.value_or(""), st.mesh_ip, st.fqdn, rt.approved};
  }
  s.online = online;
  if (rt.last_contact) s.last_contact = format_utc_timestamp(*rt.last_contact);
  s.peers = rt.peers;
  s.unattended = st.unattended;
  s.owner = st.owner_name;
  s.you_are_owner = st.owner_sid && *st.owner_sid == caller.sid;
  s.you_are_admin = caller.is_admin;
  s.error = rt.last_error;
  return s;
}

Status build_status(DaemonShared& shared, const Caller& caller) {
  std::lock_guard<std::mutex> lock(shared.state_lock);
  return build_status_locked(shared, caller);
}

}  // namespace marrowind
