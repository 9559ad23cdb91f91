#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "core/auth/google_browser.h"

class LoopbackAttempt;

// Opens a URL in the system browser; answers whether it could.
using UrlLauncher = std::function<bool(const QUrl&)>;

// The app's GoogleBrowser: a one-attempt HTTP server on 127.0.0.1 receives
// the provider's answer on "/callback" (PKCE S256, a random state), shows
// a small answer page and hands the code back.
//
// Failure codes: "google_cancelled", "google_timeout", "google_browser",
// the callback's "error" when it is [a-z0-9_]{1,64}, else "google_failed".
// A loopback server that cannot listen throws LoopbackListenError.
class LoopbackGoogleBrowser : public GoogleBrowser {
 public:
  explicit LoopbackGoogleBrowser(UrlLauncher launcher,
                                 std::chrono::milliseconds limit = std::chrono::seconds(300));
  ~LoopbackGoogleBrowser() override;

  QCoro::Task<GoogleCode> signIn(QUrl server) override;
  void cancel() override;

 private:
  UrlLauncher launcher_;
  std::chrono::milliseconds limit_;
  std::shared_ptr<LoopbackAttempt> pending_;
};

// The browser with the system's URL launcher and the 300 s limit.
std::unique_ptr<GoogleBrowser> createGoogleBrowser();
