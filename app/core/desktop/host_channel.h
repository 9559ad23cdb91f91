#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <string>

// The two channels between the app and its window host.
inline const QString kWindowChannel = QStringLiteral("marrowin/window");
inline const QString kTrayChannel = QStringLiteral("marrowin/tray");

// How a call over a host channel fails when it is the host's doing. Any
// other exception that comes out of a call is some other failure.
class HostChannelError : public std::exception {
 public:
  enum class Kind {
    // The other side has no handler for the channel (or the method).
    noHandler,
    // The other side handled the call and reported an error.
    platform,
  };

  static HostChannelError noHandler(const QString& channel, const QString& method);
  static HostChannelError platform(QString code, QString message = {});

  Kind kind() const { return kind_; }
  const QString& code() const { return code_; }
  const QString& message() const { return message_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  HostChannelError(Kind kind, QString code, QString message);
  Kind kind_;
  QString code_;
  QString message_;
  std::string what_;
};

// A named method channel between the app and the window host that embeds it
// (here Qt itself, see qt_window_host.h and qt_tray_host.h). Each side sets
// one handler; a call waits for the other side's answer. Values are what a
// standard method codec carries: null, bool, numbers, text, QVariantList and
// QVariantMap.
//
// A handler belongs to an owner object: once the owner is gone the channel
// answers as if no handler were set, so a late call reaches nothing freed.
// The channel keeps the handler alive while a call runs; a handler that
// awaits checks that its owner still exists before going on. Everything
// runs on the UI thread.
class HostChannel {
 public:
  using Handler = std::function<QCoro::Task<QVariant>(QString method, QVariant argument)>;

  explicit HostChannel(QString name);
  HostChannel(const HostChannel&) = delete;
  HostChannel& operator=(const HostChannel&) = delete;
  virtual ~HostChannel() = default;

  // The process's channel of that name, where the app and its host meet
  // ("marrowin/window", "marrowin/tray"). Lives until the process ends.
  static HostChannel& named(const QString& name);

  const QString& name() const { return name_; }

  // App side: calls the host. Fails with HostChannelError::noHandler while
  // no host serves the channel, and with whatever the host's handler throws.
  QCoro::Task<QVariant> invoke(QString method, QVariant argument = {});
  // The same, but a missing host or a platform error only yields nothing;
  // any other failure still reaches the caller.
  QCoro::Task<> invokeQuietly(QString method, QVariant argument = {});
  // App side: the handler of the host's calls.
  void setCallHandler(QObject* owner, Handler handler);

  // Host side: the handler of the app's calls.
  void serve(QObject* owner, Handler handler);
  bool served() const { return !host_.owner.isNull() && host_.handler; }
  // Host side: calls the app; fails with noHandler while the app has none.
  QCoro::Task<QVariant> callApp(QString method, QVariant argument = {});

  // Whether an exception is the host's doing (no handler, platform error),
  // which callers that tolerate a missing host ignore.
  static bool isHostError(const std::exception_ptr& error);

 protected:
  struct Side {
    QPointer<QObject> owner;
    Handler handler;
  };
  static QCoro::Task<QVariant> deliver(Side side, QString channel, QString method,
                                       QVariant argument);

 private:
  QString name_;
  Side app_;
  Side host_;
};
