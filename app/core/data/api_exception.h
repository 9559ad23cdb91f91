#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

// The app's one failure type, for the control server, the node daemon and
// the browser sign-in alike. Screens branch on `code`.
class ApiException : public std::exception {
 public:
  ApiException(QString code, QString message, std::optional<int> status = std::nullopt)
      : code_(std::move(code)), message_(std::move(message)), status_(status) {
    what_ = toString().toStdString();
  }

  const QString& code() const { return code_; }
  const QString& message() const { return message_; }
  std::optional<int> status() const { return status_; }

  bool isUnauthorized() const { return code_ == QLatin1String("unauthorized") || status_ == 401; }

  // ApiException(not_found, 404): HTTP 404
  QString toString() const {
    QString s = QStringLiteral("ApiException(") + code_;
    if (status_) s += QStringLiteral(", ") + QString::number(*status_);
    return s + QStringLiteral("): ") + message_;
  }

  const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString code_;
  QString message_;
  std::optional<int> status_;
  std::string what_;
};
