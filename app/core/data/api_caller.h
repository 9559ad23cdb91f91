#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QPromise>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/data/content_encoding.h"
#include "core/data/http_timeouts.h"
#include "core/models/thread_handover.h"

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
  // Forgets every remembered answer: what one account was sent is never
  // handed to the next, not even as an unchanged copy.
  void setToken(std::optional<QString> token);

  // How many answers this caller has decoded, as against those it found
  // unchanged since it last read them and did not decode again. Equal
  // before and after a round of requests: the round brought nothing new.
  quint64 freshDecodes() const { return memo_->freshDecodes(); }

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
  // POST with `body` ({} when none), its answer read as an object.
  QCoro::Task<nlohmann::json> post(QString path,
                                   nlohmann::ordered_json body = nlohmann::ordered_json::object(),
                                   bool auth = true);

  // One exchange whose 2xx answer becomes `T` through `read(status, body)`
  // (body: the decoded JSON, nullopt when empty). A GET whose answer is the
  // same, byte for byte, as the last 2xx answer to the same request (URL,
  // query and authorisation alike) read by the same `read` is neither
  // inflated nor parsed again: it gets a copy of the result it gave then.
  // So `read` must depend on the answer alone. Decoding and `read` run on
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
    // Instead of `value`, for a result that is remembered.
    std::shared_ptr<const T> shared;
  };

  // The results of the last 2xx answer to each GET, known by a digest of
  // the answer as it came (its bytes and their encoding); the bodies are not
  // kept. It is shared with the decoding thread's work, which may still run
  // while the caller goes away.
  class Memo {
   public:
    static QByteArray digest(const QByteArray& body, const QByteArray& encoding);
    // The result remembered for `key` from an answer with `digest`; null
    // when there is none.
    std::shared_ptr<const void> recall(const QByteArray& key, const QByteArray& digest) const;
    // Kept unless everything was forgotten since `generation`, when the
    // request went out.
    void remember(const QByteArray& key, quint64 generation, QByteArray digest,
                  std::shared_ptr<const void> value);
    void forget(const QByteArray& key);
    void forgetAll();
    quint64 generation() const;
    void countDecode() { ++freshDecodes_; }
    quint64 freshDecodes() const { return freshDecodes_.load(); }

   private:
    struct Entry {
      QByteArray digest;
      std::shared_ptr<const void> value;
    };
    mutable QMutex mutex_;
    QHash<QByteArray, Entry> entries_;
    quint64 generation_ = 0;
    std::atomic<quint64> freshDecodes_{0};
  };
  // One tag per result type and `read`, so a request read in two ways keeps
  // one result for each and a result is only ever taken back as its type.
  template <typename T, typename Read>
  static const void* readerTag() {
    static const char tag = 0;
    return &tag;
  }
  static QByteArray memoKey(const QByteArray& method, const QUrl& url, bool auth,
                            const void* reader);

  static const nlohmann::json& objectOrEmpty(const std::optional<nlohmann::json>& v);
  // The request as sent and its whole answer; a transport failure is thrown
  // as ApiException once the answers that came before it are decoded.
  QCoro::Task<Sent> send(QByteArray method, QUrl url, bool auth,
                         std::optional<nlohmann::ordered_json> body);
  // The body as JSON; nullopt when empty or, with `invalid` set, not JSON.
  static std::optional<nlohmann::json> decode(const QByteArray& bytes, bool& invalid);
  // Lets go of a body that has been read, parsed from `bytes` of text. The
  // tree of a large one takes longer to free than to read: it is freed on
  // another thread, and the result goes back meanwhile.
  static void drop(std::optional<nlohmann::json>&& body, qsizetype bytes);
  static bool succeeded(int status) { return status >= 200 && status <= 299; }
  // Whether an answer is small enough to decode on the calling thread
  // rather than hand to the decoding thread (see kDecodeHereBytes), and the
  // thread has no answers that came before it.
  bool decodesHere(const Sent& sent) const;
  // The content of such an answer; nullopt when it inflates past the limit.
  static std::optional<QByteArray> smallContent(const Sent& sent);
  // Throws what a failed or unreadable answer means; returns for a 2xx one.
  void check(int status, bool invalid, const std::optional<nlohmann::json>& body, bool auth) const;

  QThreadPool decoder_;
  // Answers handed to the decoding thread whose results are not back yet.
  int decoding_ = 0;
  QUrl baseUrl_;
  std::optional<QString> token_;
  std::function<void()> onUnauthorized_;
  std::unique_ptr<HttpTransport> transport_;
  std::shared_ptr<Memo> memo_ = std::make_shared<Memo>();
};

// Results kept as JSON are not remembered: the tree takes more memory than
// the text it came from and a copy of it is a deep one. No such GET runs
// again and again.
template <typename T>
inline constexpr bool kRememberedResult =
    !std::is_same_v<T, nlohmann::json> && !std::is_same_v<T, std::optional<nlohmann::json>> &&
    !std::is_same_v<T, ApiCaller::Answer>;

// Encodes one identifier as one path segment. Ids that are empty, "." or
// ".." are refused with ApiException "bad_request", so no id can drop or
// climb a path segment.
QString pathSegment(const QString& id);

template <typename T, typename Read>
QCoro::Task<T> ApiCaller::fetch(QByteArray method, QString path, bool auth,
                                std::optional<nlohmann::ordered_json> body, QueryMap query,
                                Read read) {
  const auto self = shared_from_this();
  const QUrl url = uri(path, query);
  const std::shared_ptr<Memo> memo = memo_;
  QByteArray key;
  if (kRememberedResult<T> && method == "GET")
    key = memoKey(method, url, auth, readerTag<T, Read>());
  const quint64 generation = memo->generation();
  auto sending = send(std::move(method), url, auth, std::move(body));
  Sent sent = co_await sending;
  // A shared result: the future hands out copies, and a record list is
  // moved out of it, not copied.
  using Result = std::shared_ptr<Decoded<T>>;
  const int status = sent.status;
  // A remembered result for an unchanged 2xx answer; null otherwise, and
  // then the request's old result is forgotten, whatever the new answer
  // becomes: an error between two equal answers has the second read anew.
  auto recall = [memo, key, status](const QByteArray& digest) -> Result {
    std::shared_ptr<const void> value;
    if (succeeded(status)) value = memo->recall(key, digest);
    if (value) {
      auto d = std::make_shared<Decoded<T>>();
      d->status = status;
      d->shared = std::static_pointer_cast<const T>(std::move(value));
      return d;
    }
    memo->forget(key);
    return nullptr;
  };
  auto interpret = [memo, key, generation, status](std::optional<QByteArray>&& content,
                                                   const QByteArray& digest, Read& read) -> Result {
    memo->countDecode();
    auto d = std::make_shared<Decoded<T>>();
    d->status = status;
    const qsizetype bytes = content ? content->size() : 0;
    if (content)
      d->body = decode(*content, d->invalid);
    else
      d->invalid = true;
    content.reset();
    if (succeeded(d->status) && !d->invalid) {
      d->value.emplace(read(d->status, std::move(d->body)));
      drop(std::move(d->body), bytes);
      if (!key.isEmpty()) {
        d->shared = std::make_shared<const T>(std::move(*d->value));
        d->value.reset();
        memo->remember(key, generation, digest, d->shared);
      }
    }
    return d;
  };
  Result decoded;
  QByteArray digest;
  if (decodesHere(sent)) {
    if (!key.isEmpty()) {
      digest = Memo::digest(sent.body, sent.encoding);
      decoded = recall(digest);
    }
    if (!decoded) {
      if (std::optional<QByteArray> small = smallContent(sent))
        decoded = interpret(std::move(small), digest, read);
    }
    if (decoded) sent.body.clear();
  }
  if (!decoded) {
    auto work = [sent = std::move(sent), digest = std::move(digest), read = std::move(read), key,
                 recall, interpret]() mutable -> Result {
      if (!key.isEmpty() && digest.isEmpty()) {
        digest = Memo::digest(sent.body, sent.encoding);
        if (Result d = recall(digest)) return d;
      }
      std::optional<QByteArray> content = decodeContent(sent.body, sent.encoding);
      sent.body.clear();
      return interpret(std::move(content), digest, read);
    };
    ++decoding_;
    // Decoded on the pool; the result, or what the decoding threw, comes
    // back through the promise.
    auto promise = std::make_shared<QPromise<Result>>();
    auto job = std::make_shared<decltype(work)>(std::move(work));
    QFuture<Result> decoding = promise->future();
    promise->start();
    startOnPool(&decoder_, [promise, job] {
      try {
        Result result = (*job)();
        handOver(promise.get());
        promise->addResult(std::move(result));
      } catch (...) {
        handOver(promise.get());
        promise->setException(std::current_exception());
      }
      promise->finish();
    });
    decoded = co_await decoding;
    takeOver(promise.get());
    --decoding_;
  }
  check(decoded->status, decoded->invalid, decoded->body, auth);
  if (decoded->shared) co_return T(*decoded->shared);
  co_return std::move(*decoded->value);
}
