#pragma once

#include <QString>

// What a browser sign-in yields; sent to the server as "code",
// "code_verifier" and "redirect_uri".
struct GoogleCode {
  QString code;
  QString codeVerifier;
  QString redirectUri;
};
