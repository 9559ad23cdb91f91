/*
 * Reduces a typed server address to one base URL, and builds on that to tell whether the address
 * would use plain HTTP to another machine. The result is assembled from checked parts instead of
 * being edited in place.
 */
#include "core/data/server_url.h"

QUrl normalizeServerUrl(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) throw ServerUrlError(QStringLiteral("empty server URL"));
  // Without a scheme, "localhost:8080" would parse with "localhost" as its scheme and be refused
  // below.
  if (!t.contains(QLatin1String("://"))) t.prepend(QLatin1String("http://"));

  const QUrl url(t, QUrl::StrictMode);
  if (!url.isValid()) throw ServerUrlError(url.errorString());
  const QString scheme = url.scheme();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    throw ServerUrlError(QStringLiteral("server URL must start with http:// or https://"));
  if (url.host().isEmpty()) throw ServerUrlError(QStringLiteral("server URL has no host"));
  if (!url.userInfo().isEmpty())
    throw ServerUrlError(QStringLiteral("credentials in URL are not allowed"));

  QString path = url.path(QUrl::FullyEncoded);
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);

  QUrl out;
  out.setScheme(scheme);
  out.setHost(url.host());
  const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
  if (url.port() != -1 && url.port() != defaultPort) out.setPort(url.port());
  out.setPath(path, QUrl::StrictMode);
  return out;
}

bool isInsecureRemote(const QString& text) {
  QUrl url;
  try {
    url = normalizeServerUrl(text);
  } catch (const ServerUrlError&) {
    return false;
  }
  // An address typed without a scheme was given http above, so it goes on to the host check.
  if (url.scheme() == QLatin1String("https")) return false;
  const QString host = url.host().toLower();
  return host != QLatin1String("localhost") && host != QLatin1String("127.0.0.1") &&
         host != QLatin1String("::1") && host != QLatin1String("[::1]");
}
