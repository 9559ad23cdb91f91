#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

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
  // else.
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

 private:
  QUrl baseUrl_;
  std::optional<QString> token_;
  std::function<void()> onUnauthorized_;
  std::unique_ptr<HttpTransport> transport_;
};

// Encodes one identifier as one path segment. Ids that are empty, "." or
// ".." are refused with ApiException "bad_request", so no id can drop or
// climb a path segment.
QString pathSegment(const QString& id);
