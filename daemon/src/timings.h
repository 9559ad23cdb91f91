#pragma once
// Every time-out, interval and limit of the daemon in one value; tests
// shrink it instead of sleeping.

#include <chrono>
#include <cstddef>

namespace marrowind {

struct Timings {
  using ms = std::chrono::milliseconds;
  // Poll loop: re-check while idle, back-off after failures.
  ms idle_recheck{5000};
  ms backoff_initial{1000};
  ms backoff_max{60000};
  // The server-side wait of one long poll, and the HTTP client's limits.
  std::chrono::seconds longpoll_wait{25};
  // A 502 or 504 to a held poll that came this late is the limit of a
  // gateway on the way, not the server's answer: the hold is shortened,
  // down to the floor, and the poll asked again at once.
  ms gateway_cut_after{5000};
  std::chrono::seconds longpoll_floor{5};
  ms http_connect_timeout{10000};
  ms http_request_timeout{45000};
  // A device counts as online while its last contact is younger than this.
  std::chrono::seconds online_window{90};
  // Local API: a client must send its line within this time, and the reply
  // must be taken within it too.
  ms request_line_deadline{10000};
  // ... and the line's first byte within this shorter time, so that a
  // silent client holds a connection only briefly.
  ms request_start_deadline{1000};
  // Pause before retrying a failed listening instance or accept.
  ms accept_retry{1000};
  // Connections served at once; more wait in the listen backlog.
  std::size_t max_connections = 64;
  // Connections of one user (uid, SID) served at once; more wait for one of
  // them to end, so that one user cannot take every connection from the
  // others.
  std::size_t max_connections_per_caller = 16;
  // Connections that wait so in all; 0: as many as the process's handle
  // limit leaves room for. One beyond is answered "busy".
  std::size_t max_waiting_connections = 0;
  // How long the busy reply may take to be written and taken.
  ms busy_reply_patience{100};
  // How long a thread that served a connection waits for the next one.
  ms worker_linger{5000};
};

}  // namespace marrowind
