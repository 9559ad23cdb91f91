#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/models/server_info.h"
#include "core/state/app_controller.h"
#include "core/state/keyed_list_model.h"
#include "core/state/liveness.h"
#include "features/common/busy_state.h"

// The sign-in screen: the server address with its check, sign-in and
// create-account modes, the fields and their messages, the three requests
// (check, sign-in or registration, Google) and the language buttons. The
// page writes every field's text here as it is typed and shows what the
// properties say; nothing is validated until the form is sent.
class LoginScreenModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(AppController* controller READ controller WRITE setController NOTIFY changed FINAL)

  Q_PROPERTY(QString server READ server WRITE setServer NOTIFY changed FINAL)
  Q_PROPERTY(QString login READ login WRITE setLogin NOTIFY changed FINAL)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed FINAL)
  Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed FINAL)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed FINAL)
  Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY changed FINAL)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed FINAL)

  Q_PROPERTY(bool create READ create NOTIFY changed FINAL)
  // The mode switch's segments, keyed "signIn" and "create": value (as
  // `create`) and label.
  Q_PROPERTY(KeyedListModel* modes READ modes CONSTANT FINAL)
  // The form's request, isBusy("submit") (sign-in or registration) or
  // isBusy("google"): one at a time.
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
  // The server check, which runs beside the form's request.
  Q_PROPERTY(bool checking READ checking NOTIFY changed FINAL)
  // The banner: why the last sign-in, registration or Google sign-in failed,
  // or, before any attempt, that the server ended the last session.
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)

  // The line under the server field after a check: the server's name,
  // version and sign-up mode, or why the check failed.
  Q_PROPERTY(bool hasServerLine READ hasServerLine NOTIFY changed FINAL)
  Q_PROPERTY(bool serverLineOk READ serverLineOk NOTIFY changed FINAL)
  Q_PROPERTY(QString serverLine READ serverLine NOTIFY changed FINAL)
  // The plain-http warning; empty when the address needs none.
  Q_PROPERTY(QString serverHelper READ serverHelper NOTIFY changed FINAL)

  Q_PROPERTY(QString codeLabel READ codeLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString codeHelper READ codeHelper NOTIFY changed FINAL)
  Q_PROPERTY(bool showGoogle READ showGoogle NOTIFY changed FINAL)
  Q_PROPERTY(QString googleLabel READ googleLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString mainLabel READ mainLabel NOTIFY changed FINAL)
  // The main button and the Google button take presses.
  Q_PROPERTY(bool mainEnabled READ mainEnabled NOTIFY changed FINAL)
  Q_PROPERTY(bool googleEnabled READ googleEnabled NOTIFY changed FINAL)

  // Each field's message from the last validation; empty: none.
  Q_PROPERTY(QString serverError READ serverError NOTIFY changed FINAL)
  Q_PROPERTY(QString loginError READ loginError NOTIFY changed FINAL)
  Q_PROPERTY(QString usernameError READ usernameError NOTIFY changed FINAL)
  Q_PROPERTY(QString emailError READ emailError NOTIFY changed FINAL)
  Q_PROPERTY(QString codeError READ codeError NOTIFY changed FINAL)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed FINAL)

  // "en" or "ar": the language button shown outlined.
  Q_PROPERTY(QString localeCode READ localeCode NOTIFY changed FINAL)

 public:
  explicit LoginScreenModel(QObject* parent = nullptr);
  ~LoginScreenModel() override;

  AppController* controller() const { return controller_.data(); }
  // The first controller also gives the server field its starting text
  // (`AppController::signInServer`).
  void setController(AppController* controller);

  const QString& server() const { return server_; }
  void setServer(const QString& text);
  const QString& login() const { return login_; }
  void setLogin(const QString& text) { setField(login_, text); }
  const QString& password() const { return password_; }
  void setPassword(const QString& text) { setField(password_, text); }
  const QString& username() const { return username_; }
  void setUsername(const QString& text) { setField(username_, text); }
  const QString& email() const { return email_; }
  void setEmail(const QString& text) { setField(email_, text); }
  const QString& displayName() const { return displayName_; }
  void setDisplayName(const QString& text) { setField(displayName_, text); }
  const QString& code() const { return code_; }
  void setCode(const QString& text) { setField(code_, text); }

  bool create() const { return create_; }
  KeyedListModel* modes() const { return modes_; }
  bool busy() const { return request_.busy(); }
  Q_INVOKABLE bool isBusy(const QString& action, const QString& key = QString()) const {
    return request_.isBusy(action, key);
  }
  bool checking() const { return check_.busy(); }
  QString errorText() const;
  const std::optional<ServerInfo>& info() const { return info_; }

  bool hasServerLine() const { return info_.has_value() || !checkError_.isEmpty(); }
  bool serverLineOk() const { return info_.has_value(); }
  QString serverLine() const;
  QString serverHelper() const;
  QString codeLabel() const;
  QString codeHelper() const;
  bool codeRequired() const;
  bool showGoogle() const { return !info_ || info_->googleEnabled(); }
  QString googleLabel() const;
  QString mainLabel() const;
  bool mainEnabled() const { return !request_.busy(); }
  bool googleEnabled() const { return !request_.busy(); }

  const QString& serverError() const { return serverError_; }
  const QString& loginError() const { return loginError_; }
  const QString& usernameError() const { return usernameError_; }
  const QString& emailError() const { return emailError_; }
  const QString& codeError() const { return codeError_; }
  const QString& passwordError() const { return passwordError_; }

  QString localeCode() const;

  // The mode switch: clears the banner; the first switch to create mode
  // checks the server by itself.
  Q_INVOKABLE void setCreateMode(bool create);
  // Asks the server for its information; nothing is sent for an address
  // that does not parse (the field then says why).
  Q_INVOKABLE void check();
  // Validates the form and signs in or creates the account.
  Q_INVOKABLE void submit();
  Q_INVOKABLE void google();
  Q_INVOKABLE void cancelGoogle();
  Q_INVOKABLE void chooseLanguage(const QString& code);

 Q_SIGNALS:
  void changed();

 private:
  void refreshModes();
  void setField(QString& field, const QString& text);
  // Runs every validator of the fields the mode shows; true when all pass.
  bool validate();
  QCoro::Task<> runCheck(QString server);
  QCoro::Task<> runSubmit();
  QCoro::Task<> runGoogle();

  QPointer<AppController> controller_;
  QMetaObject::Connection controllerChanged_;
  bool serverSeeded_ = false;
  QString server_, login_, password_, username_, email_, displayName_, code_;
  bool create_ = false;
  // The form's request, "submit" (sign-in or registration) or "google":
  // one at a time. The server check runs beside it.
  BusyState request_{[this] { Q_EMIT changed(); }};
  BusyState check_{[this] { Q_EMIT changed(); }};
  QString errorText_;
  std::optional<ServerInfo> info_;
  // Why the last check failed, shown as the server field's line.
  QString checkError_;
  QString serverError_, loginError_, usernameError_, emailError_, codeError_, passwordError_;
  KeyedListModel* modes_;
  Liveness liveness_;
};
