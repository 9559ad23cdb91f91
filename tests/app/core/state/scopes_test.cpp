/*
 * Checks the two objects through which QML views reach the app's state: AppScope, which hands out
 * the controller, and PruvelScope, which hands out the current store. The tests sign in and out on
 * the fixture's controller and count the changed signals, then bind a small QML object to both
 * singletons. A sign-out stays pending until delay.release(), and that gap is where the retiring
 * store must still be served.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "app_controller_fixture.h"
#include "core/state/app_scope.h"
#include "core/state/pruvel_scope.h"

namespace {

using mwtest::drainEvents;

class ScopesTest : public mwtest::AppControllerTest {};

TEST_F(ScopesTest, AppScopeFollowsEveryControllerNotification) {
  AppScope scope(controller.get());
  QSignalSpy spy(&scope, &AppScope::changed);

  controller->setThemeMode(ThemeMode::light);
  signIn();

  EXPECT_EQ(scope.controller(), controller.get());
  // One signal for the theme and one for the whole sign-in.
  EXPECT_EQ(spy.count(), 2);
  // The scope does not keep the controller alive: its end is a third change, after which the scope
  // reads null.
  controller.reset();
  EXPECT_EQ(scope.controller(), nullptr);
  EXPECT_EQ(spy.count(), 3);
}

TEST_F(ScopesTest, PruvelScopeCarriesTheStoreThenTheRetiringOneThenNone) {
  PruvelScope scope(controller.get());
  QSignalSpy spy(&scope, &PruvelScope::changed);
  EXPECT_FALSE(scope.present());

  signIn();
  // A QPointer turns null when its object is deleted, which the last line of the test relies on.
  QPointer<PruvelStore> store = controller->store();
  EXPECT_EQ(scope.store(), store.data());
  EXPECT_EQ(spy.count(), 1);

  // Other changes of the controller do not reach the store's dependants;
  // the store's own do.
  controller->setKeepInTray(false);
  EXPECT_EQ(spy.count(), 1);
  mwtest::await(store->refresh());
  const int afterRefresh = spy.count();
  EXPECT_GE(afterRefresh, 3);  // at least its beginning and its end

  auto running = controller->signOut();
  EXPECT_TRUE(controller->signedOut());
  EXPECT_EQ(scope.store(), store.data());
  // The controller is already signed out, but the scope still carries the same store, so there is
  // nothing to signal.
  EXPECT_EQ(spy.count(), afterRefresh);

  delay.release();
  mwtest::await(std::move(running));
  EXPECT_EQ(scope.store(), nullptr);
  EXPECT_EQ(spy.count(), afterRefresh + 1);
  // Runs pending events, so that a deletion left to the event loop has happened before the pointer
  // is checked.
  drainEvents();
  EXPECT_TRUE(store.isNull());
}

TEST_F(ScopesTest, ANewSignInDuringTheLingerReplacesTheRetiringStore) {
  PruvelScope scope(controller.get());
  signIn();
  auto running = controller->signOut();
  signIn(QStringLiteral("https://b.test"));
  PruvelStore* second = controller->store();
  EXPECT_EQ(scope.store(), second);

  delay.release();
  mwtest::await(std::move(running));
  // The end of the first sign-out must not clear the store that took over meanwhile.
  EXPECT_EQ(scope.store(), second);
}

TEST_F(ScopesTest, ViewsBindThroughTheSingletons) {
  // Installed before the component is created, because its bindings read the controller as soon as
  // they are first evaluated.
  AppScope::install(controller.get());
  QQmlEngine engine;
  QQmlComponent component(&engine);
  component.setData(R"(
    import QtQuick
    import Marrowin.Core
    QtObject {
      property bool signedIn: AppScope.controller.signedIn
      property string language: AppScope.controller.effectiveLocaleCode
      property bool dark: AppScope.controller.dark
      property bool hasStore: PruvelScope.present
      property string server: PruvelScope.store ? PruvelScope.store.thisDeviceId : "none"
    })",
                    QUrl());
  std::unique_ptr<QObject> view(component.create());
  ASSERT_NE(view, nullptr) << component.errorString().toStdString();
  EXPECT_FALSE(view->property("signedIn").toBool());
  EXPECT_EQ(view->property("server").toString(), QStringLiteral("none"));

  controller->setLocaleCode(QStringLiteral("ar"));
  controller->setThemeMode(ThemeMode::light);
  signIn();

  EXPECT_TRUE(view->property("signedIn").toBool());
  EXPECT_EQ(view->property("language").toString(), QStringLiteral("ar"));
  EXPECT_FALSE(view->property("dark").toBool());
  EXPECT_TRUE(view->property("hasStore").toBool());
  // Empty, not "none": the store is there now but has no device id yet.
  EXPECT_EQ(view->property("server").toString(), QString());
  // The view goes before the controller is cleared, so its bindings do not run again on a null
  // controller. Clearing keeps the installed pointer from outlasting the fixture.
  view.reset();
  AppScope::install(nullptr);
}

}  // namespace
