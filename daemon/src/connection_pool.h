#pragma once
// The threads that serve the local API's connections, shared fairly
// between the users who connect.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pipe_server.h"

namespace marrowind {

// Serves connections on "pipe-client" threads that stay a while after their
// connection: starting and ending a thread for each connection costs more
// than the request itself. Only a connection whose request has begun comes
// here; at most `served` are served at once. The service socket is open to
// every local user, so one user's slow connections must not keep the
// others waiting: a user has at most `per_caller` served at once; the
// user's further ones, and any past `served`, wait their turn, users taking
// turns for the room that comes free. Waiting connections hold a
// descriptor each, so at most `waiting` wait in all; one beyond is
// refused.
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
 public:
  struct Limits {
    std::size_t served = 1;
    std::size_t per_caller = 1;
    std::size_t waiting = 1;
    std::chrono::milliseconds linger{0};  // an idle thread's wait for the next one
  };
  // `serve` carries a connection out and closes it; `refuse` answers one
  // that cannot be taken. Neither may throw.
  using Handling = std::function<void(PipeConnection&)>;

  ConnectionPool(Limits limits, Handling serve, Handling refuse);

  void submit(std::shared_ptr<PipeConnection> connection);

  // For a thread of the caller's that would serve a connection itself,
  // saving the hand-over between threads: takes the connection's room among
  // the served and returns its user's key, or nullopt when it must wait its
  // turn (submit() it then). serve_taken() serves it on the calling thread
  // and gives the room back; give_back() gives it back unused.
  std::optional<std::string> take_room(PipeConnection& connection);
  void serve_taken(std::shared_ptr<PipeConnection> connection, const std::string& key);
  void give_back(const std::string& key);

  // Runs `task` on one of the pool's threads, an idle one or a new one;
  // false when there is none. `task` may not throw.
  bool run_elsewhere(std::function<void()> task);

  // What the pool holds at this moment: connections served (taken rooms
  // included) and waiting their turn, its threads and those of them idle;
  // and how many threads it has started in all.
  struct Load {
    std::size_t served = 0;
    std::size_t waiting = 0;
    std::size_t threads = 0;
    std::size_t idle = 0;
    std::size_t started = 0;
  };
  Load load() const;

 private:
  struct Job {
    std::shared_ptr<PipeConnection> connection;
    std::string key;
  };
  struct UserShare {
    std::size_t in_hand = 0;
    std::deque<Job> waiting;
  };

  bool has_room(const UserShare& user) const;
  void start_work();
  void release(const std::string& key);
  void promote();
  void answer_refused(std::unique_lock<std::mutex>& l);
  void work();

  const Limits limits_;
  const Handling serve_;
  const Handling refuse_;
  mutable std::mutex m_;
  std::condition_variable work_;
  std::deque<Job> queue_;
  std::deque<std::function<void()>> tasks_;  // run_elsewhere()'s, taken first
  std::map<std::string, UserShare> by_caller_;
  std::deque<std::string> turns_;  // users with waiting connections, in turn
  std::vector<std::shared_ptr<PipeConnection>> refused_;
  std::size_t in_hand_ = 0;
  std::size_t waiting_ = 0;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
  std::size_t started_ = 0;
};

}  // namespace marrowind
