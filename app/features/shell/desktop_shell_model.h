#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "sidebar_model.h"
#include "sidebar_shortcut.h"

// The wide signed-in layout's navigator: the current destination, the open
// share flow and the selected device, and from them the screen beside the
// sidebar with its arguments and the key under which it is built (a new
// key discards the previous screen's state). It owns the Ctrl+B handler.
class DesktopShellModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int destination READ destination NOTIFY changed)
  // The share flow's device; null while no share flow is open.
  Q_PROPERTY(QVariant shareDeviceId READ shareDeviceId NOTIFY changed)
  Q_PROPERTY(QVariant shareFriendId READ shareFriendId NOTIFY changed)
  Q_PROPERTY(QVariant selectedId READ selectedId NOTIFY changed)
  // The QML type of the content screen, its arguments and its key.
  Q_PROPERTY(QString contentScreen READ contentScreen NOTIFY changed)
  Q_PROPERTY(QVariantMap contentArguments READ contentArguments NOTIFY changed)
  Q_PROPERTY(QString contentKey READ contentKey NOTIFY changed)
  // The sidebar the view built, reached by Ctrl+B; none until it exists.
  Q_PROPERTY(SidebarModel* sidebar READ sidebar WRITE setSidebar NOTIFY changed)

 public:
  explicit DesktopShellModel(QObject* parent = nullptr);
  ~DesktopShellModel() override;

  int destination() const { return destination_; }
  QVariant shareDeviceId() const { return optionalValue(shareDeviceId_); }
  QVariant shareFriendId() const { return optionalValue(shareFriendId_); }
  QVariant selectedId() const { return optionalValue(selectedId_); }
  QString contentScreen() const;
  QVariantMap contentArguments() const;
  QString contentKey() const;
  SidebarModel* sidebar() const;
  void setSidebar(SidebarModel* sidebar);

  // The navigation operations, as the hub forwards them here.
  Q_INVOKABLE void go(int dest);
  Q_INVOKABLE void openRoom(const QString& roomId);
  Q_INVOKABLE void openDevice(const QString& deviceId);
  void share(const QString& deviceId, std::optional<QString> friendId);
  // QML form: a null or undefined friend id is none.
  Q_INVOKABLE void shareDevice(const QString& deviceId, const QVariant& friendId = {});
  Q_INVOKABLE void openPerApp();
  // Opens the notifications panel above the shell.
  Q_INVOKABLE void openNotifications();

  // The devices screen's select and the share flow's done.
  Q_INVOKABLE void select(const QString& deviceId);
  Q_INVOKABLE void closeShareFlow();

 Q_SIGNALS:
  void changed();
  void notificationsRequested();

 private:
  static QVariant optionalValue(const std::optional<QString>& v) {
    return v ? QVariant(*v) : QVariant();
  }

  int destination_ = 0;
  std::optional<QString> shareDeviceId_;
  std::optional<QString> shareFriendId_;
  std::optional<QString> selectedId_;
  SidebarShortcut shortcut_;
};
