/*
 * Checks the PKCE helpers behind Google sign-in: hashing a verifier into its challenge, drawing
 * random verifiers, and building the start URL that carries the challenge.
 */
#include "core/auth/pkce.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrlQuery>

TEST(Pkce, ChallengeMatchesTheStandardExample) {
  EXPECT_EQ(pkceChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
            QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

TEST(Pkce, VerifiersAreUnpaddedBase64UrlOfFreshBytes) {
  const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]+$"));
  const QString a = newPkceVerifier();
  EXPECT_EQ(a.size(), 43);
  // Without padding, 16 bytes take 22 base64 characters and 32 bytes take 43.
  EXPECT_EQ(newPkceVerifier(16).size(), 22);
  EXPECT_TRUE(urlSafe.match(a).hasMatch()) << a.toStdString();
  EXPECT_NE(a, newPkceVerifier());
}

TEST(Pkce, StartUrlKeepsTheBasePathAndOrdersTheQuery) {
  const QUrl url =
      googleStartUrl(QUrl(QStringLiteral("https://srv.example:8443/base")), QStringLiteral("ch+/="),
                     QStringLiteral("http://127.0.0.1:5/callback"), QStringLiteral("st"));
  // "+" must arrive as %2B, since a bare "+" in a query can be read as a space.
  EXPECT_EQ(
      url.toEncoded().toStdString(),
      "https://srv.example:8443/base/auth/google?redirect_uri=http%3A%2F%2F127.0.0.1%3A5%2Fcallback"
      "&code_challenge=ch%2B%2F%3D&code_challenge_method=S256&state=st");
}
