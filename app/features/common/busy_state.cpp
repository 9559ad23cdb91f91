#include "busy_state.h"

#include <utility>

BusyState::Scope::Scope(Scope&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)), alive_(std::move(other.alive_)) {}

BusyState::Scope& BusyState::Scope::operator=(Scope&& other) noexcept {
  if (this != &other) {
    end();
    state_ = std::exchange(other.state_, nullptr);
    alive_ = std::move(other.alive_);
  }
  return *this;
}

void BusyState::Scope::end() {
  if (BusyState* state = std::exchange(state_, nullptr); state && alive_) state->finish(true);
}

void BusyState::Scope::dismiss() {
  if (BusyState* state = std::exchange(state_, nullptr); state && alive_) state->finish(false);
}

bool BusyState::isBusy(const QString& action, const QString& key) const {
  return busy() && key_ == keyOf(action, key);
}

QString BusyState::keyOf(const QString& action, const QString& key) {
  return key.isEmpty() ? action : action + QLatin1Char(':') + key;
}

BusyState::Scope BusyState::begin(QString key) {
  if (busy() || key.isEmpty()) return {};
  key_ = std::move(key);
  notify_();
  return Scope(this, liveness_.token());
}

void BusyState::finish(bool tell) {
  key_.clear();
  if (tell) notify_();
}
