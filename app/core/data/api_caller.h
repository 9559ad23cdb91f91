#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPair>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/data/content_encoding.h"
#include "core/data/http_timeouts.h"

class HttpTransport;

// Query parameters in order; an absent or empty value leaves its name out.
using QueryMap = QList<QPair<QString, std::optional<QString>>>;

// The shared state of one repository and its one request primitive. It
// lives in a shared_ptr that every call keeps for its whole run, so a
// repository dropped while its calls are in flight leaves them intact.
class ApiCaller : public std::enable_shared_from_this<ApiCaller> {
 public:
  ApiCaller(QUrl baseUrl, std::optional<QString> token, HttpTimeouts timeouts);
  ~ApiCaller();

  const QUrl& baseUrl() const { return baseUrl_; }

  const std::optional<QString>& token() const { return token_; }
  void setToken(std::optional<QString> token) { token_ = std::move(token); }

  void setOnUnauthorized(std::function<void()> callback) { onUnauthorized_ = std::move(callback); }

  // The base URL's path + "/api/v1" + `path` (already encoded), with the
  // non-empty query values form-encoded.
  QUrl uri(const QString& path, const QueryMap& query = {}) const;

  // A 2xx answer: its status and its decoded body (nullopt when empty).
  struct Answer {
    int status = 0;
    std::optional<nlohmann::json> body;
  };

  // One exchange. Returns a 2xx answer; throws ApiException for everything
  // else. The body is decoded as in `fetch`.
  QCoro::Task<Answer> exchange(QByteArray method, QString path, bool auth,
                               std::optional<nlohmann::ordered_json> body = std::nullopt,
                               QueryMap query = {});
  // `exchange`, its body only.
  QCoro::Task<std::optional<nlohmann::json>> call(
      QByteArray method, QString path, bool auth,
      std::optional<nlohmann::ordered_json> body = std::nullopt, QueryMap query = {});
  // GET, its answer read as an object.
  QCoro::Task<nlohmann::json> get(QString path, QueryMap query = {}, bool auth = true);
  // POST with `body` ({} when none), its answer read as an object.
  QCoro::Task<nlohmann::json> post(QString path,
                                   nlohmann::ordered_json body = nlohmann::ordered_json::object(),
                                   bool auth = true);

  // One exchange whose 2xx answer becomes `T` through `read(status, body)`
  // (body: the decoded JSON, nullopt when empty). Decoding and `read` run on
  // this caller's decoding thread, so a large answer does not hold the UI
  // thread; a small one is decoded where it arrives, as handing it over
  // would cost more than decoding it. Failures are thrown on the calling
  // thread exactly as `exchange` throws them. The thread takes answers one
  // at a time in the order they arrive, and an answer is decoded here only
  // while the thread has none, so results come back in that order too.
  template <typename T, typename Read>
  QCoro::Task<T> fetch(QByteArray method, QString path, bool auth,
                       std::optional<nlohmann::ordered_json> body, QueryMap query, Read read);
  // GET whose answer, read as an object ({} when it is none), becomes `T`
  // through `read(object)` on the decoding thread.
  template <typename T, typename Read>
  QCoro::Task<T> getAs(QString path, QueryMap query, Read read, bool auth = true) {
    return fetch<T>("GET", std::move(path), auth, std::nullopt, std::move(query),
                    [read = std::move(read)](int, std::optional<nlohmann::json>&& v) {
                      return read(objectOrEmpty(v));
                    });
  }

 private:
  struct Sent {
    int status = 0;
    QByteArray body;
    QByteArray encoding;
  };
  template <typename T>
  struct Decoded {
    int status = 0;
    bool invalid = false;
    std::optional<nlohmann::json> body;  // kept only for a failed answer
    std::optional<T> value;
  };

  static const nlohmann::json& objectOrEmpty(const std::optional<nlohmann::json>& v);
  // The request as sent and its whole answer; a transport failure is thrown
  // as ApiException once the answers that came before it are decoded.
  QCoro::Task<Sent> send(QByteArray method, QString path, bool auth,
                         std::optional<nlohmann::ordered_json> body, QueryMap query);
  // The body as JSON; nullopt when empty or, with `invalid` set, not JSON.
  static std::optional<nlohmann::json> decode(const QByteArray& bytes, bool& invalid);
  static bool succeeded(int status) { return status >= 200 && status <= 299; }
  // The content of an answer small enough to decode on the calling thread
  // rather than hand to the decoding thread (see kDecodeHereBytes); nullopt
  // for any other, or while the thread still has answers that came before.
  std::optional<QByteArray> smallContent(const Sent& sent) const;
  // Throws what a failed or unreadable answer means; returns for a 2xx one.
  void check(int status, bool invalid, const std::optional<nlohmann::json>& body, bool auth) const;

  QThreadPool decoder_;
  // Answers handed to the decoding thread whose results are not back yet.
  int decoding_ = 0;
  QUrl baseUrl_;
  std::optional<QString> token_;
  std::function<void()> onUnauthorized_;
  std::unique_ptr<HttpTransport> transport_;
};

// Encodes one identifier as one path segment. Ids that are empty, "." or
// ".." are refused with ApiException "bad_request", so no id can drop or
// climb a path segment.
QString pathSegment(const QString& id);

template <typename T, typename Read>
QCoro::Task<T> ApiCaller::fetch(QByteArray method, QString path, bool auth,
                                std::optional<nlohmann::ordered_json> body, QueryMap query,
                                Read read) {
  const auto self = shared_from_this();
  auto sending = send(std::move(method), std::move(path), auth, std::move(body), std::move(query));
  Sent sent = co_await sending;
  // A shared result: the future hands out copies, and a record list is
  // moved out of it, not copied.
  using Result = std::shared_ptr<Decoded<T>>;
  const int status = sent.status;
  auto interpret = [status](std::optional<QByteArray>&& content, Read& read) -> Result {
    auto d = std::make_shared<Decoded<T>>();
    d->status = status;
    if (content)
      d->body = decode(*content, d->invalid);
    else
      d->invalid = true;
    content.reset();
    if (succeeded(d->status) && !d->invalid) {
      d->value.emplace(read(d->status, std::move(d->body)));
      d->body.reset();
    }
    return d;
  };
  Result decoded;
  if (std::optional<QByteArray> small = smallContent(sent)) {
    sent.body.clear();
    decoded = interpret(std::move(small), read);
  } else {
    auto work = [sent = std::move(sent), read = std::move(read), interpret]() mutable {
      std::optional<QByteArray> content = decodeContent(sent.body, sent.encoding);
      sent.body.clear();
      return interpret(std::move(content), read);
    };
    ++decoding_;
    QFuture<Result> decoding = QtConcurrent::run(&decoder_, std::move(work));
    decoded = co_await decoding;
    --decoding_;
  }
  check(decoded->status, decoded->invalid, decoded->body, auth);
  co_return std::move(*decoded->value);
}
