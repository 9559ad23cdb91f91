#pragma once

#include <QString>
#include <QUrl>

// S256 code challenge: unpadded Base64url of SHA-256 over the verifier's bytes.
QString pkceChallenge(const QString& verifier);

// `bytes` bytes from the system's secure random source, unpadded Base64url
// (43 characters for 32 bytes, 22 for 16).
QString newPkceVerifier(int bytes = 32);

// The server's "/auth/google" page (after the base URL's path, outside
// "/api/v1") with redirect_uri, code_challenge, code_challenge_method=S256
// and state, in that order.
QUrl googleStartUrl(const QUrl& server, const QString& challenge, const QString& redirectUri,
                    const QString& state);
