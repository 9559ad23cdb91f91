#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "core/navigation/route_type.h"
#include "core/navigation/shell_crossing.h"
#include "core/navigation/shell_hub.h"
#include "core/navigation/shell_navigator.h"
#include "screen_upkeep.h"
#include "sidebar_model.h"
#include "sidebar_shortcut.h"

// The wide signed-in layout's navigator: the current destination, the open
// share flow and the selected device, and from them the screen beside the
// sidebar with its arguments and the key under which it is built (a new
// key discards the previous screen's state). It owns the Ctrl+B handler.
class DesktopShellModel : public QObject, public ShellNavigator {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(ShellNavigator)
  Q_PROPERTY(Destinations::Dest destination READ destination NOTIFY changed FINAL)
  // The share flow's device; null while no share flow is open.
  Q_PROPERTY(QVariant shareDeviceId READ shareDeviceId NOTIFY changed FINAL)
  Q_PROPERTY(QVariant shareFriendId READ shareFriendId NOTIFY changed FINAL)
  Q_PROPERTY(QVariant selectedId READ selectedId NOTIFY changed FINAL)
  // The content screen, its view's file, its arguments and its key.
  Q_PROPERTY(ScreenTypes::ScreenType contentScreen READ contentScreen NOTIFY changed FINAL)
  Q_PROPERTY(QUrl contentSource READ contentSource NOTIFY changed FINAL)
  Q_PROPERTY(QVariantMap contentArguments READ contentArguments NOTIFY changed FINAL)
  Q_PROPERTY(QString contentKey READ contentKey NOTIFY changed FINAL)
  // Where the shell opens (a ShellPlace): the place the phone shell left
  // when the window widened past 900 px; set once, at creation.
  Q_PROPERTY(QVariant place READ placeValue WRITE setPlace NOTIFY changed FINAL)
  // The sidebar the view built, reached by Ctrl+B; none until it exists.
  Q_PROPERTY(SidebarModel* sidebar READ sidebar WRITE setSidebar NOTIFY changed FINAL)

 public:
  explicit DesktopShellModel(QObject* parent = nullptr);
  ~DesktopShellModel() override;

  Dest destination() const { return destination_; }
  QVariant shareDeviceId() const { return optionalValue(shareDeviceId_); }
  QVariant shareFriendId() const { return optionalValue(shareFriendId_); }
  QVariant selectedId() const { return optionalValue(selectedId_); }
  ScreenType contentScreen() const;
  QUrl contentSource() const { return screenSource(contentScreen()); }
  QVariantMap contentArguments() const;
  QString contentKey() const;
  ShellPlace place() const;
  QVariant placeValue() const { return QVariant::fromValue(place()); }
  // Anything but a ShellPlace changes nothing.
  void setPlace(const QVariant& place);
  SidebarModel* sidebar() const;
  void setSidebar(SidebarModel* sidebar);

  // The navigation operations, as the hub forwards them here.
  void go(Dest dest) override;
  Q_INVOKABLE void openRoom(const QString& roomId) override;
  Q_INVOKABLE void openDevice(const QString& deviceId) override;
  void share(const QString& deviceId, const std::optional<QString>& friendId) override;
  // The notifications panel above the shell; completes when it closes.
  Q_INVOKABLE RouteFuture openNotifications() override;
  // Goes to the exit nodes; no future.
  Q_INVOKABLE RouteFuture openPerApp() override;
  // QML form of `go`: a number outside Dest does nothing.
  Q_INVOKABLE void go(int dest);

  // The devices screen's select and the share flow's done.
  Q_INVOKABLE void select(const QString& deviceId);
  Q_INVOKABLE void closeShareFlow();

 Q_SIGNALS:
  void changed();

 private:
  static QVariant optionalValue(const std::optional<QString>& v) {
    return v ? QVariant(*v) : QVariant();
  }

  Dest destination_ = Dest::Devices;
  std::optional<QString> shareDeviceId_;
  std::optional<QString> shareFriendId_;
  std::optional<QString> selectedId_;
  SidebarShortcut shortcut_;
  // The content key shown last, to tell when a screen is left.
  QString shownKey_;
  ScreenUpkeep upkeep_{this};
};
