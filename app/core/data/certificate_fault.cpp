/*
 * Boils a list of TLS errors down to one code by searching the whole list once per kind of fault,
 * so a fault's rank decides, not its place in the list.
 */
#include "core/data/certificate_fault.h"

#include <algorithm>
#include <array>

namespace {

bool unknownIssuer(QSslError::SslError e) {
  switch (e) {
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<QString> certificateFaultCode(const QList<QSslError>& errors) {
  const auto any = [&](auto test) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const QSslError& e) { return test(e.error()); });
  };
  // A self-signed certificate that has also expired gets this code, even with CertificateExpired
  // first in the list.
  if (any(unknownIssuer)) return QStringLiteral("certificate_unknown_issuer");
  if (any([](QSslError::SslError e) { return e == QSslError::HostNameMismatch; }))
    return QStringLiteral("certificate_wrong_name");
  if (any([](QSslError::SslError e) { return e == QSslError::CertificateExpired; }))
    return QStringLiteral("certificate_expired");
  // Takes what the tests above let through, such as CertificateNotYetValid.
  if (any([](QSslError::SslError e) { return e != QSslError::NoError; }))
    return QStringLiteral("certificate_untrusted");
  // Reached when the list is empty or holds only NoError; HttpTransport::send relies on this when
  // it calls constFirst() after getting a code.
  return std::nullopt;
}
