/*
 * Runs a sign-in as a coroutine: it starts a LoopbackAttempt, opens the server's start page,
 * sleeps until finished, then returns the code or throws the failure. Time limit, launcher and
 * cancel all end it through the attempt's fail.
 */
#include "core/auth/loopback_google_browser.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>

#include "core/auth/loopback_attempt.h"
#include "core/auth/pkce.h"
#include "core/data/api_exception.h"

LoopbackGoogleBrowser::LoopbackGoogleBrowser(UrlLauncher launcher, std::chrono::milliseconds limit)
    : launcher_(std::move(launcher)), limit_(limit) {}

LoopbackGoogleBrowser::~LoopbackGoogleBrowser() {
  cancel();
}

void LoopbackGoogleBrowser::cancel() {
  // Emptying pending_ first means a second cancel finds nothing to end.
  if (auto attempt = std::move(pending_)) attempt->fail(QStringLiteral("google_cancelled"));
}

QCoro::Task<GoogleCode> LoopbackGoogleBrowser::signIn(QUrl server) {
  cancel();
  // The first value is the PKCE verifier, the second the state.
  auto attempt = std::make_shared<LoopbackAttempt>(newPkceVerifier(32), newPkceVerifier(16));
  pending_ = attempt;
  if (!attempt->listen()) {
    pending_.reset();
    throw LoopbackListenError(attempt->listenError(), attempt->listenErrorText());
  }

  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, attempt.get(),
                   [a = attempt.get()] { a->fail(QStringLiteral("google_timeout")); });
  limit.start(limit_);

  const QUrl start = googleStartUrl(server, pkceChallenge(attempt->verifier()),
                                    attempt->redirectUri(), attempt->state());
  // The launcher runs on the next turn, once this sign-in waits for its outcome.
  QTimer::singleShot(0, attempt.get(), [a = attempt.get(), launcher = launcher_, start] {
    bool opened = false;
    // A launcher that throws counts as one that could not open the page, as does an empty one.
    try {
      opened = launcher && launcher(start);
    } catch (...) {
    }
    if (!opened) a->fail(QStringLiteral("google_browser"));
  });

  co_await qCoro(attempt.get(), &LoopbackAttempt::finished);

  limit.stop();
  // A newer signIn may have stored its own attempt here, which must stay.
  if (pending_ == attempt) pending_.reset();
  if (const auto& code = attempt->code()) co_return *code;
  throw ApiException(attempt->failure(), QString());
}
