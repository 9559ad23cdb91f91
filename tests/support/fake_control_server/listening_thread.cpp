/*
 * Starts a bound server on its own thread and polls once a millisecond until it listens, giving up
 * after 30 s or as soon as the listening call returns.
 */
#include "listening_thread.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace mwtest {

std::thread listenOnThread(httplib::Server& server, const char* who, int port) {
  // Shared with the thread because the flag is written when listening ends, normally long after
  // this function has returned.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([&server, ended] {
    server.listen_after_bind();
    ended->store(true);
  });
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!server.is_running()) {
    const bool stopped = ended->load();
    if (stopped || std::chrono::steady_clock::now() > give_up) {
      server.stop();
      // Joined before the throw, since unwinding past a joinable std::thread terminates the
      // process.
      thread.join();
      throw std::runtime_error(
          std::string(who) + ": the server on 127.0.0.1:" + std::to_string(port) +
          (stopped ? " stopped without listening" : " was not listening within 30 s"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return thread;
}

}  // namespace mwtest
