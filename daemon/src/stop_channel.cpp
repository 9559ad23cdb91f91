/*
 * Carries stop messages as a count under a mutex, with a condition variable to wake the receiver.
 * Both ends share ownership of the channel, so either may go first.
 */
#include "stop_channel.h"

namespace marrowind {

StopChannel::Ends StopChannel::make() {
  auto channel = std::make_shared<StopChannel>();
  return Ends{Sender(channel), Receiver(channel)};
}

bool StopChannel::Sender::send() {
  if (!channel_) return false;
  {
    std::lock_guard<std::mutex> hold(channel_->lock_);
    // Counting keeps a message that is sent before the receiver starts to wait.
    ++channel_->pending_;
  }
  channel_->arrived_.notify_one();
  return true;
}

void StopChannel::Sender::release() {
  if (!channel_) return;
  {
    std::lock_guard<std::mutex> hold(channel_->lock_);
    channel_->sender_gone_ = true;
  }
  channel_->arrived_.notify_one();
  channel_.reset();
}

bool StopChannel::Receiver::wait() {
  std::unique_lock<std::mutex> hold(channel_->lock_);
  channel_->arrived_.wait(hold, [&] { return channel_->pending_ > 0 || channel_->sender_gone_; });
  // Checked before sender_gone_ matters, so messages sent ahead of the release are still taken.
  if (channel_->pending_ == 0) return false;
  --channel_->pending_;
  return true;
}

}  // namespace marrowind
