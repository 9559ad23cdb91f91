#pragma once

#include <QString>
#include <QUrl>

#include <stdexcept>

// A server address that cannot be used; `what()` is the user-facing reason.
class ServerUrlError : public std::runtime_error {
 public:
  explicit ServerUrlError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// The base URL of a typed or saved server address: scheme and host in lower
// case, a default port dropped, trailing slashes, query and fragment gone.
// Throws ServerUrlError.
QUrl normalizeServerUrl(const QString& text);

// True for a plain-HTTP address of another machine; false for HTTPS, this
// machine, and text that is no server address at all.
bool isInsecureRemote(const QString& text);
