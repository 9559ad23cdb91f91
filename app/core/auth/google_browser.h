#pragma once

#include <QUrl>

#include <qcoro/qcorotask.h>

#include "core/auth/google_code.h"

// Google sign-in through the system browser. `signIn` fails with
// ApiException (empty message) whose code says why.
class GoogleBrowser {
 public:
  virtual ~GoogleBrowser() = default;
  // `server`: the control server's base URL.
  virtual QCoro::Task<GoogleCode> signIn(QUrl server) = 0;
  // Ends a pending sign-in with "google_cancelled"; nothing when none is pending.
  virtual void cancel() = 0;
};
