#pragma once
// Trust roots named by SSL_CERT_FILE and SSL_CERT_DIR, in place of the
// Windows root store, and the check of a server's chain against them.

#include <windows.h>
// windows.h first.
#include <wincrypt.h>
#include <winhttp.h>

#include <memory>
#include <string>
#include <variant>

namespace marrowind::win {

class TrustRoots {
 public:
  ~TrustRoots();
  TrustRoots(const TrustRoots&) = delete;
  TrustRoots& operator=(const TrustRoots&) = delete;

  // Nothing when neither variable is set (the Windows store decides); an
  // error text when a set variable names nothing readable or no
  // certificate at all.
  static std::variant<std::monostate, std::unique_ptr<TrustRoots>, std::string> from_environment();

  // Whether the chain of `certificate`, with the intermediates the server
  // sent, ends in one of these roots and names `host` for server use.
  bool verify(PCCERT_CONTEXT certificate, const std::wstring& host) const;

 private:
  explicit TrustRoots(HCERTSTORE store) : store_(store) {}
  HCERTSTORE store_;
};

}  // namespace marrowind::win
