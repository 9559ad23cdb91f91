/*
 * Feeds lists of Qt TLS errors to certificateFaultCode and checks the one code that comes back.
 * Each table row passes through codeOf, which builds the list and flattens the optional answer
 * into text. The rows with several errors pin the precedence: unknown issuer beats wrong name,
 * which beats expired, which beats revoked.
 */
#include "core/data/certificate_fault.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

std::string codeOf(std::initializer_list<QSslError::SslError> errors) {
  QList<QSslError> list;
  for (const auto e : errors) list.append(QSslError(e));
  // No fault becomes the text "none", so the rows without one compare like the others.
  return certificateFaultCode(list).value_or(QStringLiteral("none")).toStdString();
}

TEST(CertificateFault, NamesTheMostTellingFault) {
  struct Case {
    std::initializer_list<QSslError::SslError> errors;
    const char* code;
  };
  const Case cases[] = {
      {{}, "none"},
      {{QSslError::NoError}, "none"},
      {{QSslError::CertificateExpired}, "certificate_expired"},
      {{QSslError::HostNameMismatch}, "certificate_wrong_name"},
      {{QSslError::SelfSignedCertificate}, "certificate_unknown_issuer"},
      {{QSslError::UnableToGetLocalIssuerCertificate}, "certificate_unknown_issuer"},
      // What Windows reports for a root it does not trust.
      {{QSslError::CertificateUntrusted}, "certificate_unknown_issuer"},
      {{QSslError::CertificateRevoked}, "certificate_untrusted"},
      // An issuer nobody vouches for makes its other claims moot; a wrong
      // name matters more than a lapsed date.
      {{QSslError::CertificateExpired, QSslError::HostNameMismatch,
        QSslError::UnableToVerifyFirstCertificate},
       "certificate_unknown_issuer"},
      {{QSslError::CertificateExpired, QSslError::HostNameMismatch}, "certificate_wrong_name"},
      {{QSslError::CertificateRevoked, QSslError::CertificateExpired}, "certificate_expired"},
  };
  for (const Case& c : cases) {
    QStringList names;
    for (const auto e : c.errors) names << QString::number(e);
    // The message lists the row's numeric error values, since rows have no name of their own.
    EXPECT_EQ(codeOf(c.errors), c.code) << names.join(',').toStdString();
  }
}

}  // namespace
