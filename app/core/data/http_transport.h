#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/data/http_timeouts.h"

class QNetworkAccessManager;

struct HttpAnswer {
  int status = 0;
  QByteArray body;
  // Content-Encoding as the server sent it; the body is as it came.
  QByteArray encoding;
};

// One HTTP exchange at a time per call, many calls at once. HTTP/2 is off,
// redirects are never followed (a 3xx comes back as an answer, so a token
// never travels to another host) and cookies are neither stored nor sent.
//
// Qt opens at most six connections per host and manager, so the transport
// spreads its requests over a few managers ("lanes"); otherwise a refresh's
// parallel requests would queue behind each other.
//
// Failures: ApiException "timeout" when either time-out runs out, "network"
// when the connection fails or breaks, "bad_response" as soon as the body
// announces or brings more than kMaxAnswerBytes (it is never held whole).
// Every other answer that arrives whole is returned, whatever its status.
class HttpTransport {
 public:
  using Headers = QList<QPair<QByteArray, QByteArray>>;

  explicit HttpTransport(HttpTimeouts timeouts = {}, int lanes = 4);
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  QCoro::Task<HttpAnswer> send(QByteArray method, QUrl url, Headers headers,
                               std::optional<QByteArray> body);

  const HttpTimeouts& timeouts() const { return timeouts_; }

 private:
  struct Lane;
  Lane& pickLane();

  HttpTimeouts timeouts_;
  std::vector<std::unique_ptr<Lane>> lanes_;
};
