#include "core/data/http_transport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>

#include "core/data/api_exception.h"
#include "core/data/certificate_fault.h"
#include "core/data/content_encoding.h"
#include "core/data/scheme_probe.h"

struct HttpTransport::Lane {
  QNetworkAccessManager manager;
  int pending = 0;
};

namespace {

// Starts the response timer at once and swaps it for the body timer when
// the answer's head arrives; either running out aborts the reply.
class ExchangeClock : public QObject {
 public:
  ExchangeClock(QNetworkReply* reply, const HttpTimeouts& t) : QObject(reply), reply_(reply) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      timedOut_ = true;
      reply_->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, this, [this, body = t.body] {
      if (headArrived_) return;
      headArrived_ = true;
      timer_.start(body);
    });
    QObject::connect(reply, &QNetworkReply::finished, &timer_, &QTimer::stop);
    timer_.start(t.response);
  }
  bool timedOut() const { return timedOut_; }

 private:
  QNetworkReply* reply_;
  QTimer timer_;
  bool headArrived_ = false;
  bool timedOut_ = false;
};

// Takes the body off the reply as it arrives and aborts the reply once its
// announced length or the bytes received pass the answer cap, so a huge or
// endless body costs at most the cap and one read buffer. Qt reads ahead no
// further than the buffer, so it cannot pile the body up behind our back.
class BodyReader : public QObject {
 public:
  static constexpr qint64 kReadBuffer = 256 * 1024;

  explicit BodyReader(QNetworkReply* reply) : QObject(reply), reply_(reply) {
    reply->setReadBufferSize(kReadBuffer);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
      const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
      if (length.isValid() && length.toLongLong() > kMaxAnswerBytes) refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, this, &BodyReader::take);
  }
  // Whatever is still buffered once the reply has finished.
  QByteArray body() {
    take();
    return std::move(body_);
  }
  bool tooLarge() const { return tooLarge_; }

 private:
  void take() {
    if (tooLarge_) return;
    body_ += reply_->readAll();
    if (body_.size() > kMaxAnswerBytes) refuse();
  }
  void refuse() {
    if (tooLarge_) return;
    tooLarge_ = true;
    body_ = QByteArray();
    reply_->abort();
  }

  QNetworkReply* reply_;
  QByteArray body_;
  bool tooLarge_ = false;
};

// Errors of the exchange itself, as opposed to error statuses that Qt also
// reports as errors but that come with a complete answer.
bool brokeExchange(QNetworkReply::NetworkError e) {
  switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolFailure:
      return true;
    default:
      return false;
  }
}

// Keeps the certificate faults of the handshake, which Qt reports only
// through the signal: the reply's own error then just says it failed.
class CertificateFaults : public QObject {
 public:
  explicit CertificateFaults(QNetworkReply* reply) : QObject(reply) {
    QObject::connect(reply, &QNetworkReply::sslErrors, this,
                     [this](const QList<QSslError>& errors) { errors_ += errors; });
  }
  const QList<QSslError>& errors() const { return errors_; }

 private:
  QList<QSslError> errors_;
};

// How a plain HTTP port meets TLS, or a TLS port plain HTTP: the exchange
// breaks before any answer, or (a TLS terminator) a 400 page comes back.
bool brokeBeforeAnswer(QNetworkReply::NetworkError e) {
  return e == QNetworkReply::SslHandshakeFailedError || e == QNetworkReply::RemoteHostClosedError ||
         e == QNetworkReply::ProtocolFailure || e == QNetworkReply::UnknownNetworkError;
}

// The scheme the address asks for and the one its port speaks differ: the
// error that says so, or none. Asked only after a failure that such a
// mix-up explains, so that working exchanges never pay for a probe.
QCoro::Task<std::optional<ApiException>> schemeMixUp(QUrl url, QNetworkReply::NetworkError error,
                                                     std::optional<int> status,
                                                     QByteArray contentType) {
  const QString host = url.host();
  const bool https = url.scheme() == QLatin1String("https");
  const auto port = static_cast<quint16>(url.port(https ? 443 : 80));
  if (https && !status && brokeBeforeAnswer(error)) {
    if (co_await scheme_probe::speaksPlainHttp(host, port))
      co_return ApiException(QStringLiteral("not_https"),
                             QStringLiteral("The server answered in plain HTTP."));
    co_return std::nullopt;
  }
  const bool refusedPage = status == 400 && !contentType.contains("json");
  if (!https && ((!status && brokeBeforeAnswer(error)) || refusedPage)) {
    if (co_await scheme_probe::speaksTls(host, port))
      co_return ApiException(QStringLiteral("https_port"),
                             QStringLiteral("The server's port expects HTTPS."));
  }
  co_return std::nullopt;
}

ApiException timeoutError() {
  return ApiException(QStringLiteral("timeout"),
                      QStringLiteral("The server did not answer in time."));
}

}  // namespace

HttpTransport::HttpTransport(HttpTimeouts timeouts, int lanes) : timeouts_(timeouts) {
  for (int i = 0; i < std::max(1, lanes); ++i) {
    auto lane = std::make_unique<Lane>();
    lane->manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    lanes_.push_back(std::move(lane));
  }
}

HttpTransport::~HttpTransport() = default;

HttpTransport::Lane& HttpTransport::pickLane() {
  return **std::min_element(lanes_.begin(), lanes_.end(),
                            [](const auto& a, const auto& b) { return a->pending < b->pending; });
}

QCoro::Task<HttpAnswer> HttpTransport::send(QByteArray method, QUrl url, Headers headers,
                                            std::optional<QByteArray> body) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);

  Lane& lane = pickLane();
  // Qt waits for upload data on a body-less POST, PUT or PATCH; an empty
  // payload sends it with no body at all.
  const bool mayCarryBody = method == "POST" || method == "PUT" || method == "PATCH";
  QNetworkReply* raw = body || mayCarryBody ? lane.manager.sendCustomRequest(
                                                  request, method, body.value_or(QByteArray()))
                                            : lane.manager.sendCustomRequest(request, method);
  ++lane.pending;
  std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
      raw, [](QNetworkReply* r) { r->deleteLater(); });
  struct PendingCount {
    Lane& lane;
    ~PendingCount() { --lane.pending; }
  } pendingCount{lane};
  auto* clock = new ExchangeClock(raw, timeouts_);
  auto* reader = new BodyReader(raw);
  auto* faults = new CertificateFaults(raw);

  if (!raw->isFinished()) co_await raw;

  if (reader->tooLarge())
    throw ApiException(QStringLiteral("bad_response"),
                       QStringLiteral("The server's answer is too large."));
  if (clock->timedOut()) throw timeoutError();
  const auto error = raw->error();
  const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (brokeExchange(error) || !status.isValid()) {
    // A refused certificate ends the handshake before any request is sent.
    if (const auto code = certificateFaultCode(faults->errors()))
      throw ApiException(*code, faults->errors().constFirst().errorString());
    const QString text = raw->errorString();
    if (auto mixUp = co_await schemeMixUp(url, error, std::nullopt, {})) throw *mixUp;
    throw ApiException(QStringLiteral("network"), text);
  }
  HttpAnswer answer{status.toInt(), reader->body(), raw->rawHeader("Content-Encoding")};
  if (answer.status == 400) {
    if (auto mixUp = co_await schemeMixUp(
            url, error, answer.status,
            raw->header(QNetworkRequest::ContentTypeHeader).toString().toLatin1()))
      throw *mixUp;
  }
  co_return answer;
}
