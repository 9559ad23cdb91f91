#pragma once
// Records of the local API: one request line in, one reply line out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "result.h"

namespace marrowind {

struct Request {
  struct Status {
    bool operator==(const Status&) const = default;
  };
  struct Up {
    std::string server;
    std::optional<std::string> auth_key;
    std::optional<std::string> name;
    std::optional<std::string> kind;
    std::optional<std::string> os_version;
    bool operator==(const Up&) const = default;
  };
  struct Down {
    bool operator==(const Down&) const = default;
  };
  struct Logout {
    bool operator==(const Logout&) const = default;
  };
  struct Set {
    std::optional<bool> unattended;
    bool operator==(const Set&) const = default;
  };
  std::variant<Status, Up, Down, Logout, Set> command;
  bool operator==(const Request&) const = default;
};

struct ErrorBody {
  std::string code;
  std::string message;
  bool operator==(const ErrorBody&) const = default;
};

struct DeviceInfo {
  std::string id;
  std::string name;
  std::optional<std::string> mesh_ip;
  std::optional<std::string> fqdn;
  std::optional<bool> approved;
  bool operator==(const DeviceInfo&) const = default;
};

struct Status {
  std::string version;
  std::string mode;
  std::string state;
  std::optional<std::string> server;
  std::optional<DeviceInfo> device;
  bool online = false;
  std::optional<std::string> last_contact;
  std::uint64_t peers = 0;
  bool unattended = false;
  std::optional<std::string> owner;
  bool you_are_owner = false;
  bool you_are_admin = false;
  std::optional<std::string> error;
  bool operator==(const Status&) const = default;
};

struct Response {
  bool ok = false;
  std::optional<Status> status;
  std::optional<ErrorBody> error;
  bool operator==(const Response&) const = default;

  static Response success(Status s) { return {true, std::move(s), std::nullopt}; }
  static Response failure(ErrorBody e) { return {false, std::nullopt, std::move(e)}; }
};

inline constexpr std::string_view kVersion = "0.1.0";
inline constexpr std::size_t kMaxRequestLine = 65536;
inline constexpr int kMaxJsonDepth = 127;

// Strict reading of one request line (without its line feed). Every fault
// gives nullopt: the daemon answers all of them alike.
std::optional<Request> parse_request(std::string_view line);

// Compact JSON and one "\n".
std::string write_response(const Response& response);
std::string write_request(const Request& request);

// The clients' reading of a reply line; the error is the reader's
// description of the fault.
Result<Response, std::string> parse_response(std::string_view line);

// Error bodies the daemon sends.
ErrorBody malformed_request_error();
ErrorBody owner_refused_error();
// Too many connections wait already.
ErrorBody busy_error();

}  // namespace marrowind
