#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

// Snack messages and error sentences. The QML host (FeedbackHost, placed
// once above every route) attaches itself as the messenger and draws what
// this object holds; without a host, snacks do nothing. The confirmation is
// a route of its own (mw::common::confirm).
class Feedback : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool hasMessenger READ hasMessenger NOTIFY changed)
  Q_PROPERTY(int snackSerial READ snackSerial NOTIFY changed)
  Q_PROPERTY(bool snackShown READ snackShown NOTIFY changed)
  Q_PROPERTY(QString snackText READ snackText NOTIFY changed)
  Q_PROPERTY(bool snackError READ snackError NOTIFY changed)
  Q_PROPERTY(int snackDurationMs READ snackDurationMs NOTIFY changed)
  Q_PROPERTY(QString cancelLabel READ cancelLabel NOTIFY changed)
  Q_PROPERTY(QString retryLabel READ retryLabel NOTIFY changed)
  // How far above the content's bottom edge the snack floats: the height of
  // the phone's tab bar while it shows, so the snack does not hide the tabs.
  Q_PROPERTY(double snackLift READ snackLift WRITE setSnackLift NOTIFY changed FINAL)

 public:
  static Feedback* instance();
  static Feedback* create(QQmlEngine*, QJSEngine*);

  // The app's language (AppLanguage.code).
  QString localeCode() const;

  bool hasMessenger() const { return !messenger_.isNull(); }
  int snackSerial() const { return snackSerial_; }
  bool snackShown() const { return snackShown_; }
  const QString& snackText() const { return snackText_; }
  bool snackError() const { return snackError_; }
  int snackDurationMs() const;
  QString cancelLabel() const;
  QString retryLabel() const;
  double snackLift() const { return snackLift_; }
  void setSnackLift(double lift);

  // No host, no snack (tests, between cases).
  void reset();

  Q_INVOKABLE void attachMessenger(QObject* host);
  Q_INVOKABLE void detachMessenger(QObject* host);

  // Replaces the snack on screen at once; it hides itself after 3 s (5 s for
  // an error).
  Q_INVOKABLE void showSnack(const QString& text, bool error = false);
  Q_INVOKABLE void hideSnack();

  Q_INVOKABLE QString describe(const QString& code, const QString& message) const;
  Q_INVOKABLE QString richMessage(const QString& text, const QColor& boldColor = QColor()) const;
  // -1: the full floating width of a narrow window.
  Q_INVOKABLE double snackWidth(double windowWidth) const;

  // Called by runAction once the action has settled.
  void settle(const QPointer<QObject>& context, bool ok, const QString& success,
              const QString& failure);

 Q_SIGNALS:
  void changed();

 private:
  explicit Feedback(QObject* parent = nullptr);

  QPointer<QObject> messenger_;
  QTimer hideTimer_;
  int snackSerial_ = 0;
  bool snackShown_ = false;
  QString snackText_;
  bool snackError_ = false;
  double snackLift_ = 0;
};

// Awaits `action`; on success shows `success` (when given and `context` is
// still alive) and yields true; on any failure shows the error's sentence
// (when `context` is still alive) and yields false. Never throws.
QCoro::Task<bool> runAction(QPointer<QObject> context, std::function<QCoro::Task<void>()> action,
                            std::optional<QString> success = std::nullopt);

// The error sentence in the app's current language.
QString describeError(const std::exception_ptr& error);
