#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

#include "core/state/route_stack.h"

// The narrow signed-in layout's navigator: four tabs kept alive under the
// app's route stack, and every other destination as a page pushed above
// them. "Pop to the shell" closes every route above the first one: pages,
// dialogs and sheets alike.
class MobileShellModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(RouteStack* navigator READ navigator WRITE setNavigator NOTIFY changed)
  // The current tab: 0 devices, 1 friends, 2 gaming, 3 settings.
  Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)
  Q_PROPERTY(bool gamingTab READ gamingTab NOTIFY changed)
  // Each tab: tab, icon, label, gaming.
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
  Q_PROPERTY(QString tabsLabel READ tabsLabel NOTIFY changed)

 public:
  enum Tab { DevicesTab, FriendsTab, GamingTab, SettingsTab };
  Q_ENUM(Tab)

  explicit MobileShellModel(QObject* parent = nullptr);

  RouteStack* navigator() const { return navigator_.data(); }
  void setNavigator(RouteStack* navigator);
  int tab() const { return tab_; }
  // Choosing the current tab changes nothing.
  void setTab(int tab);
  bool gamingTab() const { return tab_ == GamingTab; }
  QVariantList tabs() const;
  QString tabsLabel() const;

  // The tab bar's height and bottom padding for a bottom system inset: the
  // tabs keep 56 px whatever the inset.
  Q_INVOKABLE static double tabBarHeight(double bottomInset);
  Q_INVOKABLE static double tabBarBottomPadding(double bottomInset);

  // The navigation operations, as the hub forwards them here. The pushes
  // give the new route's id (0 without a navigator).
  Q_INVOKABLE void go(int dest);
  Q_INVOKABLE quint64 openRoom(const QString& roomId);
  Q_INVOKABLE quint64 openDevice(const QString& deviceId);
  void share(const QString& deviceId, std::optional<QString> friendId);
  Q_INVOKABLE void shareDevice(const QString& deviceId, const QVariant& friendId = {});
  // Stack on whatever shows, without popping first.
  Q_INVOKABLE quint64 openNotifications();
  Q_INVOKABLE quint64 openPerApp();

 Q_SIGNALS:
  void changed();

 private:
  void popToShell();
  quint64 pushPage(const QString& name, const QVariantMap& arguments = {});

  QPointer<RouteStack> navigator_;
  int tab_ = DevicesTab;
};
