#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <stdexcept>

#include "core/desktop/host_channel.h"

// A channel whose host is a script, for tests and previews: it records every
// call from the app and answers each method as told (by default nothing).
// `sendToApp` plays a call from the host.
class FakeHostChannel : public HostChannel {
 public:
  enum class Failure { none, noHandler, platform, other };
  struct Call {
    QString method;
    QVariant argument;
  };

  explicit FakeHostChannel(QString name = QStringLiteral("fake")) : HostChannel(std::move(name)) {
    serve(&owner_, [this](QString method, QVariant argument) {
      return answerCall(std::move(method), std::move(argument));
    });
  }

  // Takes the host away: every call fails as with no handler.
  void removeHost() { serve(nullptr, {}); }

  void answer(const QString& method, QVariant value) { answers_.insert(method, std::move(value)); }
  void fail(const QString& method, Failure failure) { failures_.insert(method, failure); }

  QList<Call> calls;
  QStringList methods() const {
    QStringList names;
    for (const Call& c : calls) names << c.method;
    return names;
  }
  QList<QVariant> argumentsOf(const QString& method) const {
    QList<QVariant> found;
    for (const Call& c : calls) {
      if (c.method == method) found << c.argument;
    }
    return found;
  }

  QCoro::Task<QVariant> sendToApp(QString method, QVariant argument = {}) {
    return callApp(std::move(method), std::move(argument));
  }

 private:
  QCoro::Task<QVariant> answerCall(QString method, QVariant argument) {
    calls << Call{method, argument};
    switch (failures_.value(method, Failure::none)) {
      case Failure::none:
        break;
      case Failure::noHandler:
        throw HostChannelError::noHandler(name(), method);
      case Failure::platform:
        throw HostChannelError::platform(QStringLiteral("host_failed"), method);
      case Failure::other:
        throw std::runtime_error("the channel broke during " + method.toStdString());
    }
    co_return answers_.value(method);
  }

  QObject owner_;
  QHash<QString, QVariant> answers_;
  QHash<QString, Failure> failures_;
};
