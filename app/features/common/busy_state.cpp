/*
 * Tracks one running request by a key, empty when idle, and a run number. Starting one stores the
 * key, raises the number and notifies; the scope handed back carries that number and can clear the
 * key only while the two still match.
 */
#include "busy_state.h"

#include <utility>

BusyState::Scope::Scope(Scope&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)),
      alive_(std::move(other.alive_)),
      run_(other.run_) {}

BusyState::Scope& BusyState::Scope::operator=(Scope&& other) noexcept {
  if (this != &other) {
    // Ends the request held so far before taking the other's. In `s = busy_.renew(k)` the number
    // has already risen, so the old scope ends nothing.
    end();
    state_ = std::exchange(other.state_, nullptr);
    alive_ = std::move(other.alive_);
    run_ = other.run_;
  }
  return *this;
}

bool BusyState::Scope::current() const {
  // The liveness test must come before `state_->run_`, since the pointer dangles once the model is
  // gone.
  return state_ != nullptr && alive_ && state_->run_ == run_;
}

BusyState::Scope::operator bool() const {
  return current();
}

void BusyState::Scope::end() {
  const bool mine = current();
  // Emptied before finish() notifies, so a notifier that gets back to this scope finds nothing to
  // end.
  BusyState* state = std::exchange(state_, nullptr);
  if (mine) state->finish(true);
}

void BusyState::Scope::dismiss() {
  const bool mine = current();
  BusyState* state = std::exchange(state_, nullptr);
  if (mine) state->finish(false);
}

bool BusyState::isBusy(const QString& action, const QString& key) const {
  return busy() && key_ == keyOf(action, key);
}

QString BusyState::keyOf(const QString& action, const QString& key) {
  return key.isEmpty() ? action : action + QLatin1Char(':') + key;
}

BusyState::Scope BusyState::begin(QString key) {
  if (busy() || key.isEmpty()) return {};
  return start(std::move(key));
}

BusyState::Scope BusyState::renew(QString key) {
  if ((busy() && key_ != key) || key.isEmpty()) return {};
  return start(std::move(key));
}

BusyState::Scope BusyState::start(QString key) {
  key_ = std::move(key);
  ++run_;
  notify_();
  return Scope(this, liveness_.token(), run_);
}

void BusyState::finish(bool tell) {
  key_.clear();
  if (tell) notify_();
}
