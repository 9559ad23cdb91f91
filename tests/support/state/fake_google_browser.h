#pragma once

#include <QList>
#include <QUrl>

#include <optional>

#include "core/auth/google_browser.h"
#include "core/data/api_exception.h"

// A browser sign-in that answers at once: `code`, or the failure `failWith`.
class FakeGoogleBrowser : public GoogleBrowser {
 public:
  GoogleCode code{QStringLiteral("g-code"), QStringLiteral("g-verifier"),
                  QStringLiteral("http://127.0.0.1:1/callback")};
  std::optional<QString> failWith;
  QList<QUrl> servers;
  int cancels = 0;

  QCoro::Task<GoogleCode> signIn(QUrl server) override {
    servers << server;
    if (failWith) throw ApiException(*failWith, QString());
    co_return GoogleCode(code);  // a copy: co_return moves from a non-const lvalue
  }
  void cancel() override { ++cancels; }
};
