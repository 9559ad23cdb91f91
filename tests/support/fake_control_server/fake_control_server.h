#pragma once

// The app's side of the fake control server: every endpoint of the app's
// API under "/api/v1", answered from a small in-memory state. Sign-in
// checks the accounts it knows; every other endpoint but GET /info wants a
// bearer token it issued and answers 401 otherwise. Scripts of the core
// (FakeHttpServer::script) override any route for a test.

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>

#include "fake_control_server/fake_http_server.h"

namespace mwtest {

class FakeControlServer : public FakeHttpServer {
 public:
  FakeControlServer();
  // Stops serving before the routes' data goes: the base class would stop
  // only after it, while a request could still be reading it.
  ~FakeControlServer();

  // Adds an account that can sign in; returns the token a sign-in yields.
  std::string addAccount(const std::string& username, const std::string& password);
  // A token that authenticates without signing in.
  std::string issueToken(const std::string& username = "alice");

  // The answer object of a GET resource ("/devices", "/me", "/dns", ...),
  // as the next GET returns it.
  nlohmann::json resource(const std::string& path) const;
  void setResource(const std::string& path, nlohmann::json value);

  // Adds a device to "/devices"; GET/PATCH/DELETE /devices/{id} act on it.
  void addDevice(nlohmann::json device);

 private:
  void addRoutes();
  bool authorised(const RecordedRequest& request) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> passwords_;  // username -> password
  std::map<std::string, std::string> tokens_;     // token -> username
  std::map<std::string, nlohmann::json> resources_;
  int serial_ = 0;
};

}  // namespace mwtest
