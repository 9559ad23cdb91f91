/*
 * Supplies the loopback sign-in with Qt's own call for opening web pages.
 */
#include <QDesktopServices>

#include "core/auth/loopback_google_browser.h"

std::unique_ptr<GoogleBrowser> createGoogleBrowser() {
  return std::make_unique<LoopbackGoogleBrowser>(
      [](const QUrl& url) { return QDesktopServices::openUrl(url); });
}
