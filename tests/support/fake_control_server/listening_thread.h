#pragma once
// Starting a bound test server's listening on a thread of its own.

#include <thread>

namespace httplib {
class Server;
}

namespace mwtest {

// Runs `server.listen_after_bind()` on a new thread and returns that thread
// once the server listens. A server that stops without listening, or is not
// listening within a bound no healthy start reaches, is stopped, its thread
// joined, and a std::runtime_error names `who` and `port`.
std::thread listenOnThread(httplib::Server& server, const char* who, int port);

}  // namespace mwtest
