#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

#include "core/navigation/route_type.h"
#include "core/navigation/shell_navigator.h"
#include "core/state/keyed_list_model.h"
#include "features/common/store_page_model.h"
#include "screen_upkeep.h"

// The narrow signed-in layout's navigator: four tabs kept alive under the
// app's route stack, and every other destination as a page pushed above
// them. "Pop to the shell" closes every route above the first one: pages,
// dialogs and sheets alike. It reads no store: the base gives it the
// language and theme hooks (the tab labels and the bar's colours follow them).
// A page closed above the tabs is given back as the desktop shell gives back
// a screen it left; the tabs themselves are kept and free nothing.
class MobileShellModel : public StorePageModel, public ShellNavigator {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(ShellNavigator)
  Q_PROPERTY(MobileTabs::MobileTab tab READ tab WRITE setTab NOTIFY changed FINAL)
  // Where the shell opens (a ShellPlace, whose destination names the tab):
  // set once, at creation, when the window narrowed past 900 px.
  Q_PROPERTY(QVariant place READ placeValue WRITE setPlace NOTIFY changed FINAL)
  Q_PROPERTY(bool gamingTab READ gamingTab NOTIFY changed FINAL)
  // Rows, keyed by the MobileTab: tab, icon, label, gaming.
  Q_PROPERTY(KeyedListModel* tabs READ tabs CONSTANT FINAL)
  Q_PROPERTY(QString tabsLabel READ tabsLabel NOTIFY changed FINAL)
  // Each tab's screen, in tab order, keyed by the MobileTab: tab, view (the
  // screen's file) and viewArguments. The tabs are built once and kept, so
  // its rows never change.
  Q_PROPERTY(KeyedListModel* tabScreens READ tabScreens CONSTANT FINAL)

 public:
  explicit MobileShellModel(QObject* parent = nullptr);

  MobileTab tab() const { return tab_; }
  // Choosing the current tab, or a number no tab has, changes nothing.
  void setTab(MobileTab tab);
  QVariant placeValue() const;
  // Anything but a ShellPlace, or one of a destination without a tab,
  // changes nothing.
  void setPlace(const QVariant& place);
  bool gamingTab() const { return tab_ == MobileTab::Gaming; }
  KeyedListModel* tabs() const { return tabs_; }
  KeyedListModel* tabScreens() const { return tabScreens_; }
  QString tabsLabel() const;

  // The tab bar's height and bottom padding for a bottom system inset: the
  // tabs keep 56 px whatever the inset.
  Q_INVOKABLE static double tabBarHeight(double bottomInset);
  Q_INVOKABLE static double tabBarBottomPadding(double bottomInset);

  // The navigation operations, as the hub forwards them here.
  void go(Dest dest) override;
  Q_INVOKABLE void openRoom(const QString& roomId) override;
  Q_INVOKABLE void openDevice(const QString& deviceId) override;
  // The share sheet above whatever shows; nothing is popped or awaited.
  void share(const QString& deviceId, const std::optional<QString>& friendId) override;
  // Stack on whatever shows, without popping first.
  Q_INVOKABLE RouteFuture openNotifications() override;
  Q_INVOKABLE RouteFuture openPerApp() override;
  // QML form of `go`: a number outside Dest does nothing.
  Q_INVOKABLE void go(int dest);

 protected:
  void themeChanged() override { Q_EMIT changed(); }
  // The tabs' labels anew, then changed().
  void rebuild() override;

 private:
  void popToShell();
  void followStack();
  RouteFuture push(RouteType type, QVariantMap arguments = {});

  MobileTab tab_ = MobileTab::Devices;
  KeyedListModel* tabs_;
  KeyedListModel* tabScreens_;
  ScreenUpkeep upkeep_{this};
  QMetaObject::Connection stackClosed_;
};
