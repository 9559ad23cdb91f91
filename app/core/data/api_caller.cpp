#include "core/data/api_caller.h"

#include "core/data/api_exception.h"
#include "core/data/http_transport.h"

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
      message.is_string() ? QString::fromStdString(message.get<std::string>())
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

}  // namespace

ApiCaller::ApiCaller(QUrl baseUrl, std::optional<QString> token, HttpTimeouts timeouts)
    : baseUrl_(std::move(baseUrl)),
      token_(std::move(token)),
      transport_(std::make_unique<HttpTransport>(timeouts)) {}

ApiCaller::~ApiCaller() = default;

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

QCoro::Task<std::optional<nlohmann::json>> ApiCaller::call(
    QByteArray method, QString path, bool auth, std::optional<nlohmann::ordered_json> body,
    QueryMap query) {
  const auto self = shared_from_this();
  Answer answer = co_await exchange(std::move(method), std::move(path), auth, std::move(body),
                                    std::move(query));
  co_return std::move(answer.body);
}

QCoro::Task<ApiCaller::Answer> ApiCaller::exchange(QByteArray method, QString path, bool auth,
                                                   std::optional<nlohmann::ordered_json> body,
                                                   QueryMap query) {
  const auto self = shared_from_this();
  const QUrl url = uri(path, query);
  HttpTransport::Headers headers{{"Accept", "application/json"}};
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
  try {
    answer =
        co_await transport_->send(std::move(method), url, std::move(headers), std::move(payload));
  } catch (const ApiException&) {
    throw;
  } catch (const std::exception& e) {
    throw ApiException(QStringLiteral("network"), QString::fromUtf8(e.what()));
  }

  std::optional<json> decoded;
  bool invalid = false;
  if (!answer.body.isEmpty()) {
    json v = json::parse(answer.body.cbegin(), answer.body.cend(), nullptr, false);
    if (v.is_discarded())
      invalid = true;
    else
      decoded = std::move(v);
  }
  if (answer.status >= 200 && answer.status <= 299) {
    if (invalid)
      throw ApiException(QStringLiteral("bad_response"), QStringLiteral("Invalid JSON from server"),
                         answer.status);
    co_return Answer{answer.status, std::move(decoded)};
  }

  ApiException error = errorFor(answer.status, decoded);
  if (auth && error.isUnauthorized() && onUnauthorized_) {
    const auto callback = onUnauthorized_;
    callback();
  }
  throw error;
}

QCoro::Task<nlohmann::json> ApiCaller::get(QString path, QueryMap query, bool auth) {
  const auto self = shared_from_this();
  auto v = co_await call("GET", std::move(path), auth, std::nullopt, std::move(query));
  co_return v && v->is_object() ? std::move(*v) : json::object();
}

QCoro::Task<nlohmann::json> ApiCaller::post(QString path, nlohmann::ordered_json body, bool auth) {
  const auto self = shared_from_this();
  auto v = co_await call("POST", std::move(path), auth, std::move(body));
  co_return v && v->is_object() ? std::move(*v) : json::object();
}

QString pathSegment(const QString& id) {
  // QUrl turns "%2E" back into ".", so dot ids cannot be escaped; they are
  // refused like empty ones rather than sent as dot-segments.
  if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
    throw ApiException(QStringLiteral("bad_request"), QStringLiteral("Invalid id."));
  return QString::fromLatin1(QUrl::toPercentEncoding(id, "!*'()"));
}
