#include "netmap_poll.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "control_client.h"
#include "logger.h"
#include "text_escape.h"

namespace marrowind {
namespace {

constexpr const char* kRemovedText = "This device was removed from your account. Connect it again.";

bool is_active(DaemonShared& shared) {
  const State& s = shared.state;
  if (!s.server || !s.device_token || !s.want_running) return false;
  if (!shared.owner_gate || s.unattended) return true;
  return s.owner_name && shared.owner_probe(*s.owner_name);
}

// Copies a changed own entry into the state file. This is no command: it
// neither counts a generation nor wakes anyone, and a failed save only
// leaves the file behind memory until the next one.
void take_own_entry(DaemonShared& shared, const NetSelfLite& self) {
  State& s = shared.state;
  const bool name_changed = !self.name.empty() && s.name != self.name;
  if (!name_changed && s.mesh_ip == self.mesh_ip && s.fqdn == self.fqdn) return;
  if (!self.name.empty()) s.name = self.name;
  s.mesh_ip = self.mesh_ip;
  s.fqdn = self.fqdn;
  (void)save_state(s, shared.state_file);
}

void remove_identity(DaemonShared& shared) {
  State& s = shared.state;
  s.server.reset();
  s.device_id.reset();
  s.device_token.reset();
  s.node_private_key.reset();
  s.name.reset();
  s.mesh_ip.reset();
  s.fqdn.reset();
  s.owner_sid.reset();
  s.owner_name.reset();
  s.want_running = false;
  shared.status.last_error = kRemovedText;
  (void)commit_state(shared);
}

// The loop's own memory, kept across a restart after an exception.
struct PollProgress {
  std::uint64_t last_generation = std::numeric_limits<std::uint64_t>::max();
  bool have_version = false;
  std::int64_t version = 0;
  std::chrono::milliseconds backoff{0};
  std::string last_logged;
  // The hold asked of `hold_server`: shortened when a gateway on the way
  // cuts held polls, and kept while that server is polled.
  std::string hold_server;
  std::chrono::seconds hold{0};
};

// A gateway's answer when the server did not answer in its time.
bool gateway_cut(const ClientError& e) {
  return e.kind == ClientError::Kind::Server && (e.status == 502 || e.status == 504);
}

// Polls until a stop is requested; exceptions leave to the caller.
void poll_rounds(DaemonShared& shared, HttpClient& client, PollProgress& progress) {
  const Timings& timings = shared.timings;
  auto& [last_generation, have_version, version, backoff, last_logged, hold_server, hold] =
      progress;

  while (true) {
    std::unique_lock lock(shared.state_lock);
    if (shared.status.registrations_running > 0) {
      // Its end (stored or failed) wakes this wait.
      shared.wait_changed(lock, timings.idle_recheck);
      lock.unlock();
      if (shared.stop_requested.load()) return;
      continue;
    }
    if (!is_active(shared)) {
      shared.status.last_contact.reset();
      shared.wait_changed(lock, timings.idle_recheck);
      lock.unlock();
      if (shared.stop_requested.load()) return;
      continue;
    }
    const std::string server = *shared.state.server;
    const std::string token = *shared.state.device_token;
    const std::uint64_t generation = shared.status.generation;
    const std::uint64_t registrations = shared.status.registrations_begun;
    client.rearm();
    shared.poll_client = &client;
    shared.polled_server = server;
    lock.unlock();

    std::optional<std::int64_t> since;
    if (generation != last_generation) {
      backoff = timings.backoff_initial;
      last_generation = generation;
      have_version = false;
    } else if (have_version) {
      since = version;
    }

    if (server != hold_server) {
      hold_server = server;
      hold = timings.longpoll_wait;
    }
    const auto asked = std::chrono::steady_clock::now();
    auto answer = fetch_netmap(client, server, token, since, static_cast<int>(hold.count()));
    const auto held = std::chrono::steady_clock::now() - asked;

    lock.lock();
    shared.poll_client = nullptr;
    if (shared.status.generation != generation ||
        shared.status.registrations_begun != registrations) {
      // A command changed the state meanwhile, or a registration began that
      // replaces the identity this was asked with: the answer is about the
      // old one, a 401 included.
      lock.unlock();
      if (shared.stop_requested.load()) return;
      continue;
    }
    if (answer) {
      const NetMapLite& map = answer.value();
      shared.status.last_contact = shared.clock();
      shared.status.peers = map.peers;
      shared.status.last_error.reset();
      if (map.self) {
        shared.status.approved = map.self->approved;
        take_own_entry(shared, *map.self);
      }
      have_version = true;
      version = map.version;
      backoff = timings.backoff_initial;
      if (!last_logged.empty()) log_line(shared.logger, "connected");
      last_logged.clear();
    } else if (answer.error().kind == ClientError::Kind::Unauthorized) {
      log_line(shared.logger,
               fmt::format("the server no longer accepts this device ({}); identity removed",
                           escape_control(answer.error().message)));
      remove_identity(shared);
    } else if (since && gateway_cut(answer.error()) && held >= timings.gateway_cut_after &&
               hold > timings.longpoll_floor) {
      // The path's limit, not the server's answer: asked again at once with
      // a shorter hold, and nothing failed.
      const auto shorter = std::max(timings.longpoll_floor, hold * 3 / 5);
      log_line(shared.logger,
               fmt::format("a gateway ended the held poll after {} ms; holding {} s from now on",
                           std::chrono::duration_cast<std::chrono::milliseconds>(held).count(),
                           shorter.count()));
      hold = shorter;
    } else {
      const std::string text = answer.error().text();
      // One lasting failure is logged once, though its timings change.
      if (without_timings(text) != without_timings(last_logged)) {
        log_line(shared.logger, fmt::format("poll failed: {}", escape_control(text)));
        last_logged = text;
      }
      shared.status.last_error = text;
      shared.wait_changed(lock, backoff);
      backoff = std::min(backoff * 2, timings.backoff_max);
    }
    lock.unlock();
    if (shared.stop_requested.load()) return;
  }
}

}  // namespace

void poll_netmap_loop(std::shared_ptr<DaemonShared> owner) {
  DaemonShared& shared = *owner;
  const Timings& timings = shared.timings;

  auto made = build_http_client(http_client_settings(timings));
  if (!made) {
    log_line(shared.logger,
             fmt::format("cannot create the HTTP client: {}", escape_control(made.error().text())));
    return;
  }
  std::shared_ptr<HttpClient> client = std::move(made.value());
  if (shared.stop_requested.load()) return;

  PollProgress progress;
  progress.backoff = timings.backoff_initial;
  // An exception must not end the thread: the device would stay offline
  // until the next start. It is logged and the loop begins again after
  // the back-off, which grows as after a failed poll.
  while (true) {
    try {
      poll_rounds(shared, *client, progress);
      return;
    } catch (const std::exception& e) {
      log_line(shared.logger,
               fmt::format("poll loop failed: {}; restarting", escape_control(e.what())));
    } catch (...) {
      log_line(shared.logger, "poll loop failed; restarting");
    }
    try {
      std::unique_lock lock(shared.state_lock);
      shared.poll_client = nullptr;  // a request that threw is over
      if (!shared.stop_requested.load()) shared.wait_changed(lock, progress.backoff);
    } catch (...) {
      // Waiting itself failed: the stop check below still ends the thread.
    }
    progress.backoff = std::min(progress.backoff * 2, timings.backoff_max);
    if (shared.stop_requested.load()) return;
  }
}

}  // namespace marrowind
