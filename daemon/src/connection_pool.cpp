/*
 * Admits connections under a total and a per-user limit and serves them on threads that linger for
 * more work. submit() puts a connection in queue_, in its user's waiting list or in refused_;
 * work() serves from queue_, then frees the room and lets promote() move waiting ones up. m_
 * guards the counts and lists and is let go while a handler or task runs. Threads are detached and
 * hold the pool through shared_from_this(), so the pool must be owned by a shared_ptr.
 */
#include "connection_pool.h"

#include <algorithm>
#include <thread>

#include "system_info.h"

namespace marrowind {

// With 0 for served or per_caller nothing would be admitted, so both are raised to 1; waiting may
// stay 0, and then whatever finds no room is refused at once.
ConnectionPool::ConnectionPool(Limits limits, Handling serve, Handling refuse)
    : limits_{std::max<std::size_t>(1, limits.served), std::max<std::size_t>(1, limits.per_caller),
              limits.waiting, limits.linger},
      serve_(std::move(serve)),
      refuse_(std::move(refuse)) {}

void ConnectionPool::submit(std::shared_ptr<PipeConnection> connection) {
  Job job{std::move(connection), std::string()};
  job.key = job.connection->caller_key();
  std::unique_lock<std::mutex> l(m_);
  UserShare& user = by_caller_[job.key];
  if (has_room(user)) {
    ++user.in_hand;
    ++in_hand_;
    queue_.push_back(std::move(job));
    start_work();
  } else if (waiting_ < limits_.waiting) {
    // A user joins turns_ only with the first waiting connection, so a key stands there at most
    // once.
    if (user.waiting.empty()) turns_.push_back(job.key);
    user.waiting.push_back(std::move(job));
    ++waiting_;
  } else {
    // Drops the entry that the lookup above made for a user with nothing else here, or refused
    // users would pile up in the map.
    if (user.in_hand == 0 && user.waiting.empty()) by_caller_.erase(job.key);
    refused_.push_back(std::move(job.connection));
  }
  answer_refused(l);
}

bool ConnectionPool::has_room(const UserShare& user) const {
  return user.in_hand < limits_.per_caller && in_hand_ < limits_.served;
}

std::optional<std::string> ConnectionPool::take_room(PipeConnection& connection) {
  std::string key = connection.caller_key();
  std::lock_guard<std::mutex> l(m_);
  UserShare& user = by_caller_[key];
  if (!has_room(user)) {
    if (user.in_hand == 0 && user.waiting.empty()) by_caller_.erase(key);
    return std::nullopt;
  }
  ++user.in_hand;
  ++in_hand_;
  return key;
}

void ConnectionPool::serve_taken(std::shared_ptr<PipeConnection> connection,
                                 const std::string& key) {
  platform::name_this_thread("pipe-client");
  serve_(*connection);
  connection.reset();
  give_back(key);
}

void ConnectionPool::give_back(const std::string& key) {
  std::unique_lock<std::mutex> l(m_);
  release(key);
  promote();
  answer_refused(l);
}

bool ConnectionPool::run_elsewhere(std::function<void()> task) {
  std::lock_guard<std::mutex> l(m_);
  // A thread is started before the task is queued, so a failure leaves nothing to undo. With one
  // idle thread and one connection queued, 1 <= 1 starts another, as the idle one is spoken for.
  if (idle_ <= queue_.size() + tasks_.size()) {
    try {
      std::thread([self = shared_from_this()] { self->work(); }).detach();
    } catch (...) {
      return false;
    }
    ++threads_;
    ++started_;
  }
  tasks_.push_back(std::move(task));
  work_.notify_one();
  return true;
}

ConnectionPool::Load ConnectionPool::load() const {
  std::lock_guard<std::mutex> l(m_);
  return Load{in_hand_, waiting_, threads_, idle_, started_};
}

// With m_ held, after a job was queued: an idle thread takes it, or a new
// one is started.
void ConnectionPool::start_work() {
  if (idle_ >= queue_.size() + tasks_.size()) {
    work_.notify_one();
    return;
  }
  try {
    std::thread([self = shared_from_this()] { self->work(); }).detach();
    ++threads_;
    ++started_;
  } catch (...) {
    // No new thread: a busy one takes the connection when it is done; with
    // none at all the client is told to come back.
    if (threads_ > 0) return;
    // The job just queued is at the back, as both callers append right before calling.
    Job refused = std::move(queue_.back());
    queue_.pop_back();
    release(refused.key);
    refused_.push_back(std::move(refused.connection));
  }
}

// With m_ held: one of the user's served connections has ended.
void ConnectionPool::release(const std::string& key) {
  --in_hand_;
  auto it = by_caller_.find(key);
  if (it == by_caller_.end()) return;
  --it->second.in_hand;
  if (it->second.in_hand == 0 && it->second.waiting.empty()) by_caller_.erase(it);
}

// With m_ held: waiting connections take the room that is free, one user
// after the other, each within its share.
void ConnectionPool::promote() {
  // Counts users in a row whose share is full; once it equals turns_.size(), a whole round found
  // nobody to admit and the loop ends.
  std::size_t passed = 0;
  while (in_hand_ < limits_.served && passed < turns_.size()) {
    std::string key = std::move(turns_.front());
    turns_.pop_front();
    UserShare& user = by_caller_[key];
    if (user.in_hand < limits_.per_caller) {
      queue_.push_back(std::move(user.waiting.front()));
      user.waiting.pop_front();
      --waiting_;
      ++user.in_hand;
      ++in_hand_;
      passed = 0;
      start_work();
    } else {
      ++passed;
    }
    if (!user.waiting.empty()) turns_.push_back(std::move(key));
  }
}

// The refusals are answered without m_.
void ConnectionPool::answer_refused(std::unique_lock<std::mutex>& l) {
  if (refused_.empty()) return;
  // Taken into a local list before unlocking, so that no two threads answer the same connection.
  auto refused = std::move(refused_);
  refused_.clear();
  l.unlock();
  for (auto& c : refused) refuse_(*c);
  l.lock();
}

void ConnectionPool::work() {
  platform::name_this_thread("pipe-client");
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    ++idle_;
    // Work that is there when the time runs out still counts as got, so a thread does not leave
    // with work queued.
    const bool got =
        work_.wait_for(l, limits_.linger, [&] { return !tasks_.empty() || !queue_.empty(); });
    --idle_;
    if (!got) {
      --threads_;
      return;
    }
    if (!tasks_.empty()) {
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      l.unlock();
      task();
      // The task may have renamed the thread.
      platform::name_this_thread("pipe-client");
      l.lock();
      continue;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    l.unlock();
    serve_(*job.connection);
    job.connection.reset();
    l.lock();
    release(job.key);
    promote();
    answer_refused(l);
  }
}

}  // namespace marrowind
