#pragma once
// The stop channel between the service control handler (sender) and the
// service thread (receiver): content-free messages, unbounded, safe for one
// sender and one receiver on different threads.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace marrowind {

class StopChannel {
 public:
  class Sender;
  // The receiving end; the channel lives as long as either end.
  class Receiver {
   public:
    // Returns once a message has arrived (true) or the sending end is gone
    // with nothing left to take (false). Takes one message.
    bool wait();

   private:
    friend class StopChannel;
    explicit Receiver(std::shared_ptr<StopChannel> channel) : channel_(std::move(channel)) {}
    std::shared_ptr<StopChannel> channel_;
  };

  class Sender {
   public:
    Sender(Sender&&) = default;
    Sender& operator=(Sender&&) = default;
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { release(); }

    // False once released (nothing is touched then).
    bool send();
    // Lets the receiver see that no more messages come. Idempotent.
    void release();
    bool released() const { return channel_ == nullptr; }

   private:
    friend class StopChannel;
    explicit Sender(std::shared_ptr<StopChannel> channel) : channel_(std::move(channel)) {}
    std::shared_ptr<StopChannel> channel_;
  };

  struct Ends {
    Sender sender;
    Receiver receiver;
  };
  static Ends make();

  StopChannel() = default;

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::size_t pending_ = 0;
  bool sender_gone_ = false;
};

}  // namespace marrowind
