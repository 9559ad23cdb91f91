#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marrowind {

// The body of POST /api/v1/machine/register. Every key is always written, in
// this order.
struct RegisterBody {
  std::string name;
  std::string os = "windows";
  std::string os_version;
  std::string kind;
  std::string node_key;
  std::string hostname;
  std::string auth_key;

  // Compact JSON.
  std::string to_json() const;
};

struct RegisteredDevice {
  std::string id;
  std::string name;
  std::optional<std::string> mesh_ip;
  std::optional<std::string> fqdn;
  std::optional<bool> approved;  // none: the server reported no approval
};

struct RegisterResponse {
  RegisteredDevice device;
  std::string device_token;
};

struct NetSelfLite {
  std::string name;  // empty when the server left it out
  std::optional<std::string> mesh_ip;
  std::optional<std::string> fqdn;
  std::optional<bool> approved;
};

struct NetMapLite {
  std::int64_t version = 0;
  std::optional<NetSelfLite> self;
  std::size_t peers = 0;  // only the number of entries is used
};

struct ErrorFields {
  std::string code;
  std::string message;
};

struct ErrorEnvelope {
  ErrorFields error;
};

template <class T>
struct RecordRead {
  std::optional<T> value;
  std::string error;  // the reader's description when value is empty
};

// Strict readers: unknown keys are skipped, a repeated key, a missing
// required key, a value of the wrong type and anything after the value are
// refused with a description that names the place.
RecordRead<RegisterResponse> read_register_response(std::string_view body);
RecordRead<NetMapLite> read_netmap(std::string_view body);
RecordRead<ErrorEnvelope> read_error_envelope(std::string_view body);

}  // namespace marrowind
