/*
 * Makes the PKCE values and the address that starts a sign-in. The verifier stays with the caller;
 * only its hash goes into the address.
 */
#include "core/auth/pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <vector>

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

}  // namespace

QString pkceChallenge(const QString& verifier) {
  // Latin-1 loses nothing here, as newPkceVerifier yields only ASCII.
  const QByteArray digest =
      QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toBase64(kBase64Url));
}

QString newPkceVerifier(int bytes) {
  // Rounds up to whole 32-bit words: 22 bytes need 6 words, of which the last 2 bytes go unused.
  std::vector<quint32> words((static_cast<std::size_t>(bytes) + 3) / 4);
  QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
  const QByteArray raw(reinterpret_cast<const char*>(words.data()), bytes);
  return QString::fromLatin1(raw.toBase64(kBase64Url));
}

QUrl googleStartUrl(const QUrl& server, const QString& challenge, const QString& redirectUri,
                    const QString& state) {
  // The path is removed here and added back without trailing slashes, so a base path "/x/" gives
  // "/x/auth/google".
  QByteArray text = server.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
  QString path = server.path(QUrl::FullyEncoded);
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  text += path.toUtf8() + "/auth/google?redirect_uri=" + QUrl::toPercentEncoding(redirectUri) +
          "&code_challenge=" + QUrl::toPercentEncoding(challenge) +
          "&code_challenge_method=S256&state=" + QUrl::toPercentEncoding(state);
  return QUrl::fromEncoded(text, QUrl::StrictMode);
}
