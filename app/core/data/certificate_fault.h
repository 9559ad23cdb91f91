#pragma once

#include <QList>
#include <QSslError>
#include <QString>

#include <optional>

// The error code of a refused server certificate, by its most telling
// fault: an issuer this PC does not trust, then a name other than the
// server's, then a validity that has run out; any other fault of the
// certificate is "certificate_untrusted". None when no fault concerns the
// certificate.
std::optional<QString> certificateFaultCode(const QList<QSslError>& errors);
