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
#include "core/state/pruvel_store.h"
#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The signed-in user's settings page (the This PC card has its own model):
// the account with its name, the Google link, which device is this one, the
// language and theme, the server, the phone's further pages and sign-out.
// The server's information is read once per life of the page. Linking or
// unlinking Google runs as the request "google".
class SettingsScreenModel : public RequestPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(AppController* controller READ controller WRITE setController NOTIFY changed FINAL)
  // Whether the page is on screen (the phone keeps its tab built while
  // another one shows). The device options keep their order while it is.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed FINAL)

  Q_PROPERTY(bool hasMe READ hasMe NOTIFY changed FINAL)
  Q_PROPERTY(QString accountName READ accountName NOTIFY changed FINAL)
  Q_PROPERTY(int avatarNumber READ avatarNumber NOTIFY changed FINAL)
  Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString handleLine READ handleLine NOTIFY changed FINAL)
  // What the edit-name dialog starts from.
  Q_PROPERTY(QString displayName READ displayName NOTIFY changed FINAL)

  Q_PROPERTY(bool showGoogleCard READ showGoogleCard NOTIFY changed FINAL)
  Q_PROPERTY(bool googleLinked READ googleLinked NOTIFY changed FINAL)
  Q_PROPERTY(QString googleText READ googleText NOTIFY changed FINAL)
  Q_PROPERTY(bool googleCanDisconnect READ googleCanDisconnect NOTIFY changed FINAL)
  Q_PROPERTY(bool googleOnly READ googleOnly NOTIFY changed FINAL)
  Q_PROPERTY(QString googleButtonLabel READ googleButtonLabel NOTIFY changed FINAL)

  Q_PROPERTY(QString autoTitle READ autoTitle NOTIFY changed FINAL)
  Q_PROPERTY(QString autoSubtitle READ autoSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY changed FINAL)
  // Rows, one per approved device, keyed by its id: name, subtitle,
  // selected.
  Q_PROPERTY(KeyedListModel* deviceOptions READ deviceOptions CONSTANT FINAL)

  // The saved language ("" follows the system) and the theme mode's name.
  Q_PROPERTY(QString localeCode READ localeCode NOTIFY changed FINAL)
  Q_PROPERTY(QString themeMode READ themeMode NOTIFY changed FINAL)
  // Their segments: rows keyed by the value, value and label.
  Q_PROPERTY(KeyedListModel* localeSegments READ localeSegments CONSTANT FINAL)
  Q_PROPERTY(KeyedListModel* themeSegments READ themeSegments CONSTANT FINAL)

  Q_PROPERTY(QString serverLabel READ serverLabel NOTIFY changed FINAL)
  // Empty until the server's information has arrived.
  Q_PROPERTY(QString serverInfoLine READ serverInfoLine NOTIFY changed FINAL)

  Q_PROPERTY(int sharesBadge READ sharesBadge NOTIFY changed FINAL)
  Q_PROPERTY(int dnsBadge READ dnsBadge NOTIFY changed FINAL)
  Q_PROPERTY(int notificationsBadge READ notificationsBadge NOTIFY changed FINAL)

 public:
  explicit SettingsScreenModel(QObject* parent = nullptr);
  ~SettingsScreenModel() override;

  AppController* controller() const { return controller_.data(); }
  void setController(AppController* controller);
  bool shown() const { return shown_; }
  void setShown(bool shown);

  bool hasMe() const { return me().has_value(); }
  QString accountName() const;
  int avatarNumber() const;
  QString roleLabel() const;
  QString handleLine() const;
  QString displayName() const;

  bool showGoogleCard() const;
  bool googleLinked() const;
  QString googleText() const;
  bool googleCanDisconnect() const;
  bool googleOnly() const;
  QString googleButtonLabel() const;

  QString autoTitle() const;
  QString autoSubtitle() const;
  bool autoSelected() const;
  KeyedListModel* deviceOptions() const { return deviceOptions_; }

  QString localeCode() const;
  QString themeMode() const;
  KeyedListModel* localeSegments() const { return localeSegments_; }
  KeyedListModel* themeSegments() const { return themeSegments_; }
  QString serverLabel() const;
  QString serverInfoLine() const;
  const std::optional<ServerInfo>& info() const { return info_; }

  int sharesBadge() const;
  int dnsBadge() const;
  int notificationsBadge() const;

  // Opens the edit-name dialog on the current display name and saves the
  // text it closes with while the page is still there.
  Q_INVOKABLE void editName();
  QCoro::Task<> editNameTask();
  // Sends a name that is not blank, trimmed; a failure shows the error snack.
  Q_INVOKABLE void saveName(const QString& name);
  Q_INVOKABLE void connectGoogle();
  // Asks first.
  Q_INVOKABLE void disconnectGoogle();
  // An empty id detects this device again from the host name.
  Q_INVOKABLE void chooseThisDevice(const QString& deviceId);
  Q_INVOKABLE void chooseLocale(const QString& code);
  Q_INVOKABLE void chooseTheme(const QString& mode);
  Q_INVOKABLE void signOut();
  Q_INVOKABLE void openShares();
  Q_INVOKABLE void openExitNodes();
  Q_INVOKABLE void openDns();
  Q_INVOKABLE void openNotifications();
  // The open-source licences page, above whatever the shell shows.
  Q_INVOKABLE void openLicenses();

 private:
  // The device options and the segments' labels anew, then changed().
  void rebuild() override;
  // The first store's server information is read once.
  void storeReplaced() override;
  const std::optional<User>& me() const;
  QCoro::Task<> readInfo(QPointer<PruvelStore> store);
  QCoro::Task<> runGoogle(bool connect);

  QPointer<AppController> controller_;
  QMetaObject::Connection controllerChanged_;
  bool shown_ = true;
  // The device options' order since the page was last shown: choosing one
  // moves it first in the store's order, not under the pointer.
  QStringList optionOrder_;
  bool infoAsked_ = false;
  std::optional<ServerInfo> info_;
  KeyedListModel* deviceOptions_;
  KeyedListModel* localeSegments_;
  KeyedListModel* themeSegments_;
};
