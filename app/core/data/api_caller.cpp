#include "core/data/api_caller.h"

#include "core/data/api_exception.h"
#include "core/data/freed_memory.h"
#include "core/data/http_transport.h"
#include "core/data/json_in_parts.h"
#include "core/data/json_text.h"
#include "core/models/shown_text.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QMutexLocker>

#include <string_view>

namespace {

using nlohmann::json;

const json& objectOrEmpty(const json& v) {
  static const json empty = json::object();
  return v.is_object() ? v : empty;
}

const json& memberOf(const json& object, const char* key) {
  static const json null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}

QString defaultCode(int status) {
  switch (status) {
    case 400:
      return QStringLiteral("bad_request");
    case 401:
      return QStringLiteral("unauthorized");
    case 403:
      return QStringLiteral("forbidden");
    case 404:
      return QStringLiteral("not_found");
    case 409:
      return QStringLiteral("conflict");
    default:
      return QStringLiteral("internal");
  }
}

ApiException errorFor(int status, const std::optional<json>& decoded) {
  const json& root = decoded ? objectOrEmpty(*decoded) : objectOrEmpty(json());
  const json& error = objectOrEmpty(memberOf(root, "error"));
  const json& code = memberOf(error, "code");
  const json& message = memberOf(error, "message");
  return ApiException(
      code.is_string() ? QString::fromStdString(code.get<std::string>()) : defaultCode(status),
      message.is_string() ? shownText(QString::fromStdString(message.get<std::string>()))
                          : QStringLiteral("HTTP %1").arg(status),
      status);
}

// application/x-www-form-urlencoded: a blank is "+", everything but
// letters, digits and "-._~" is escaped.
QByteArray formEncode(const QString& s) {
  QByteArray out = QUrl::toPercentEncoding(s);
  out.replace("%20", "+");
  return out;
}

// The largest answer decoded on the calling thread. Parsing and
// reading JSON runs at some tens of MB/s, so 16 KiB takes well under a
// millisecond, a small share of a frame, while the hop to the decoding
// thread and back costs tens of microseconds whatever the size: most
// answers (a user, a room, one device) are a few hundred bytes. The limit
// holds for the inflated content too: a small compressed answer that
// inflates past it is handed over.
constexpr qsizetype kDecodeHereBytes = 16 * 1024;
// The largest answer whose parsed tree is freed where it was read: freeing
// the tree of a few hundred kilobytes takes a millisecond or so, about
// what handing it to another thread saves.
constexpr qsizetype kFreeHereBytes = 256 * 1024;

}  // namespace

ApiCaller::ApiCaller(QUrl baseUrl, std::optional<QString> token, HttpTimeouts timeouts)
    : baseUrl_(std::move(baseUrl)),
      token_(std::move(token)),
      transport_(std::make_unique<HttpTransport>(timeouts)) {
  // One thread, so answers are decoded one at a time in arrival order.
  decoder_.setMaxThreadCount(1);
}

// The pool waits for a decoding still running; its result is dropped.
ApiCaller::~ApiCaller() = default;

void ApiCaller::setToken(std::optional<QString> token) {
  token_ = std::move(token);
  memo_->forgetAll();
}

QByteArray ApiCaller::Memo::digest(const QByteArray& body, const QByteArray& encoding) {
  // BLAKE2b hashes at several hundred MB/s, a fraction of what parsing the
  // same bytes costs. The encoding is part of what came: the same bytes
  // under another encoding are another answer.
  QCryptographicHash hash(QCryptographicHash::Blake2b_256);
  hash.addData(encoding);
  hash.addData(QByteArrayView("\n", 1));
  hash.addData(body);
  return hash.result();
}

std::shared_ptr<const void> ApiCaller::Memo::recall(const QByteArray& key,
                                                    const QByteArray& digest) const {
  const QMutexLocker lock(&mutex_);
  const auto it = entries_.constFind(key);
  if (it == entries_.constEnd() || it->digest != digest) return nullptr;
  return it->value;
}

void ApiCaller::Memo::remember(const QByteArray& key, quint64 generation, QByteArray digest,
                               std::shared_ptr<const void> value) {
  std::shared_ptr<const void> replaced;
  const QMutexLocker lock(&mutex_);
  if (generation != generation_) return;
  Entry& entry = entries_[key];
  entry.digest = std::move(digest);
  // The result it replaces is dropped outside the lock.
  replaced = std::exchange(entry.value, std::move(value));
}

void ApiCaller::Memo::forget(const QByteArray& key) {
  std::optional<Entry> gone;
  const QMutexLocker lock(&mutex_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return;
  gone.emplace(std::move(*it));
  entries_.erase(it);
}

void ApiCaller::Memo::forgetAll() {
  QHash<QByteArray, Entry> gone;
  const QMutexLocker lock(&mutex_);
  ++generation_;
  gone.swap(entries_);
}

quint64 ApiCaller::Memo::generation() const {
  const QMutexLocker lock(&mutex_);
  return generation_;
}

QByteArray ApiCaller::memoKey(const QByteArray& method, const QUrl& url, bool auth,
                              const void* reader) {
  QByteArray key = method + ' ' + url.toEncoded() + (auth ? " auth " : " anon ");
  key += QByteArray::number(reinterpret_cast<quintptr>(reader), 16);
  return key;
}

QUrl ApiCaller::uri(const QString& path, const QueryMap& query) const {
  QByteArray text = baseUrl_.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
  text += baseUrl_.path(QUrl::FullyEncoded).toUtf8();
  text += "/api/v1";
  text += path.toUtf8();
  QByteArray q;
  for (const auto& [name, value] : query) {
    if (!value || value->isEmpty()) continue;
    if (!q.isEmpty()) q += '&';
    q += formEncode(name) + '=' + formEncode(*value);
  }
  if (!q.isEmpty()) text += '?' + q;
  return QUrl::fromEncoded(text, QUrl::StrictMode);
}

const nlohmann::json& ApiCaller::objectOrEmpty(const std::optional<nlohmann::json>& v) {
  static const json empty = json::object();
  return v && v->is_object() ? *v : empty;
}

std::optional<nlohmann::json> ApiCaller::decode(const QByteArray& bytes, bool& invalid) {
  invalid = false;
  if (bytes.isEmpty()) return std::nullopt;
  const auto parse = [](std::string_view text) {
    const std::optional<std::string> tamed = nullHugeNumbers(text);
    return tamed ? json::parse(*tamed, nullptr, false) : json::parse(text, nullptr, false);
  };
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (std::optional<json> inParts = parseInParts(text, parse)) return inParts;
  json v = parse(text);
  if (v.is_discarded()) {
    invalid = true;
    return std::nullopt;
  }
  return v;
}

void ApiCaller::drop(std::optional<nlohmann::json>&& body, qsizetype bytes) {
  if (body && bytes > kFreeHereBytes)
    freeOffThread(std::move(body));
  else
    body.reset();
}

QCoro::Task<ApiCaller::Sent> ApiCaller::send(QByteArray method, QUrl url, bool auth,
                                             std::optional<nlohmann::ordered_json> body) {
  const auto self = shared_from_this();
  // Asking for gzip here, not leaving it to Qt, keeps Qt from inflating
  // the answer on this thread: the decoder's worker inflates it.
  HttpTransport::Headers headers{{"Accept", "application/json"}, {"Accept-Encoding", "gzip"}};
  if (auth && token_ && !token_->isEmpty())
    headers.append(qMakePair(QByteArray("Authorization"), "Bearer " + token_->toUtf8()));
  std::optional<QByteArray> payload;
  if (body) {
    headers.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    payload = QByteArray::fromStdString(
        body->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }

  HttpAnswer answer;
  std::exception_ptr failure;
  try {
    answer =
        co_await transport_->send(std::move(method), url, std::move(headers), std::move(payload));
  } catch (const ApiException&) {
    failure = std::current_exception();
  } catch (const std::exception& e) {
    failure = std::make_exception_ptr(
        ApiException(QStringLiteral("network"), QString::fromUtf8(e.what())));
  }
  if (failure) {
    // Answers that arrived earlier may still be being decoded: the failure
    // waits its turn behind them, so results keep their order.
    if (decoding_ > 0) {
      ++decoding_;
      auto turn = std::make_shared<QPromise<void>>();
      QFuture<void> reached = turn->future();
      turn->start();
      startOnPool(&decoder_, [turn] { turn->finish(); });
      co_await reached;
      --decoding_;
    }
    std::rethrow_exception(failure);
  }
  co_return Sent{answer.status, std::move(answer.body), std::move(answer.encoding)};
}

bool ApiCaller::decodesHere(const Sent& sent) const {
  return decoding_ == 0 && sent.body.size() <= kDecodeHereBytes;
}

std::optional<QByteArray> ApiCaller::smallContent(const Sent& sent) {
  // Inflating stops once past the limit; a broken or larger body goes to
  // the thread, which inflates it whole and judges it there.
  return decodeContent(sent.body, sent.encoding, kDecodeHereBytes);
}

void ApiCaller::check(int status, bool invalid, const std::optional<nlohmann::json>& body,
                      bool auth) const {
  if (succeeded(status)) {
    if (invalid)
      throw ApiException(QStringLiteral("bad_response"), QStringLiteral("Invalid JSON from server"),
                         status);
    return;
  }
  ApiException error = errorFor(status, body);
  if (auth && error.isUnauthorized() && onUnauthorized_) {
    const auto callback = onUnauthorized_;
    callback();
  }
  throw error;
}

QCoro::Task<ApiCaller::Answer> ApiCaller::exchange(QByteArray method, QString path, bool auth,
                                                   std::optional<nlohmann::ordered_json> body,
                                                   QueryMap query) {
  const auto self = shared_from_this();
  auto fetching = fetch<Answer>(std::move(method), std::move(path), auth, std::move(body),
                                std::move(query), [](int status, std::optional<json>&& decoded) {
                                  return Answer{status, std::move(decoded)};
                                });
  co_return co_await fetching;
}

QCoro::Task<std::optional<nlohmann::json>> ApiCaller::call(
    QByteArray method, QString path, bool auth, std::optional<nlohmann::ordered_json> body,
    QueryMap query) {
  const auto self = shared_from_this();
  auto fetching = fetch<std::optional<json>>(
      std::move(method), std::move(path), auth, std::move(body), std::move(query),
      [](int, std::optional<json>&& decoded) { return std::move(decoded); });
  co_return co_await fetching;
}

QCoro::Task<nlohmann::json> ApiCaller::post(QString path, nlohmann::ordered_json body, bool auth) {
  const auto self = shared_from_this();
  auto fetching = fetch<json>(
      "POST", std::move(path), auth, std::move(body), {}, [](int, std::optional<json>&& decoded) {
        return decoded && decoded->is_object() ? std::move(*decoded) : json::object();
      });
  co_return co_await fetching;
}

QString pathSegment(const QString& id) {
  // QUrl turns "%2E" back into ".", so dot ids cannot be escaped; they are
  // refused like empty ones rather than sent as dot-segments.
  if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
    throw ApiException(QStringLiteral("bad_request"), QStringLiteral("Invalid id."));
  return QString::fromLatin1(QUrl::toPercentEncoding(id, "!*'()"));
}
