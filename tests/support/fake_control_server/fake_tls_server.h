#pragma once

// A small HTTPS server on 127.0.0.1 for tests of certificate trust, with a
// throw-away CA made by the openssl command at test time.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fake_control_server/fake_http_server.h"

namespace mwtest {

struct TestCa {
  std::filesystem::path ca_file;      // PEM of the CA certificate
  std::filesystem::path ca_dir;       // a hashed folder holding the same CA
  std::filesystem::path server_cert;  // for 127.0.0.1, signed by the CA
  std::filesystem::path server_key;
  // Signed by the CA with the same key, each with one fault.
  std::filesystem::path expired_cert;     // for 127.0.0.1, its validity over
  std::filesystem::path wrong_name_cert;  // for another host only
};

// Which of the CA's certificates a server shows.
enum class ServedCert { Valid, Expired, WrongName };

// Creates the files in folder; throws when openssl fails.
TestCa makeTestCa(const std::filesystem::path& folder);

class FakeTlsServer {
 public:
  using Handler = std::function<Answer(const RecordedRequest&)>;

  FakeTlsServer(const TestCa& ca, Handler handler, ServedCert cert = ServedCert::Valid);
  ~FakeTlsServer();
  FakeTlsServer(const FakeTlsServer&) = delete;
  FakeTlsServer& operator=(const FakeTlsServer&) = delete;

  std::string baseUrl() const;  // "https://127.0.0.1:<port>"
  int requestCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mwtest
