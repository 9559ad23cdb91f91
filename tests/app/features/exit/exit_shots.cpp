// The exit nodes pages' scenes of the review shots, over the friends'
// account (socialfixture): per-app mode with two rules, one through a
// friend's exit; on the desktop with the default route's options or the add
// dialog open, on the phone with the apps page and a rule's route sheet.
#include <nlohmann/json.hpp>

#include "core/local/mock_local_node.h"
#include "core/navigation/navigator.h"
#include "core/state/app_scope.h"
#include "exit_fixtures.h"
#include "qt_test_support.h"
#include "shot_scene.h"
#include "social_fixture.h"

namespace shots {

namespace {

void openExitNodes() {
  LocalNode& local = AppScope::installed()->store()->local();
  const AppInfo first = MockLocalNode::catalogue().at(0);
  const AppInfo second = MockLocalNode::catalogue().at(1);
  mwtest::await(local.addApp(first));
  mwtest::await(local.addApp(second));
  mwtest::await(local.setAppRoute(second.id, AppRoute::via(QStringLiteral("vps"))));
  Navigator::instance()->go(Dest::ExitNodes);
}

// Every app of the catalogue with a rule: direct, through each kind of
// exit (one with its kill switch on), and blocked.
void openManyRules() {
  LocalNode& local = AppScope::installed()->store()->local();
  const QList<AppInfo>& apps = MockLocalNode::catalogue();
  for (const AppInfo& app : apps) mwtest::await(local.addApp(app));
  mwtest::await(local.setAppRoute(apps.at(1).id, AppRoute::via(QStringLiteral("vps"))));
  mwtest::await(local.setKillSwitch(apps.at(1).id, true));
  mwtest::await(local.setAppRoute(apps.at(2).id, AppRoute::via(QStringLiteral("nas"))));
  mwtest::await(local.setAppRoute(apps.at(3).id, AppRoute::block()));
  mwtest::await(local.setAppRoute(apps.at(4).id, AppRoute::via(QStringLiteral("gone"))));
  Navigator::instance()->go(Dest::ExitNodes);
}

Scene exitScene(const char* name, QSize size) {
  return {.name = name,
          .size = size,
          .act = openExitNodes,
          .account = socialfixture::answer<FakeSessionRepository>,
          .server = [](FakeSessionRepository& r) {
            using exitfx::exitJson;
            r.answer(
                QStringLiteral("exitNodes"),
                exitfx::nodes(nlohmann::json::array({exitJson("nas", true, true, 14),
                                                     exitJson("old", true, false, 5)}),
                              nlohmann::json::array({exitJson("vps", false, true, 38, "relay")})));
          }};
}

}  // namespace

Scenes exitScenes() {
  Scene desktopDefault = exitScene("app_desktop_exit_default", {1280, 1000});
  desktopDefault.actOn = [](QQuickItem* root) {
    if (QObject* m = pageModel(root, "DesktopExitScreen"))
      QMetaObject::invokeMethod(m, "toggleDefault");
  };
  Scene desktopAddApp = exitScene("app_desktop_exit_add_app", {1280, 800});
  desktopAddApp.actOn = [](QQuickItem* root) {
    if (QObject* m = pageModel(root, "DesktopExitScreen"))
      QMetaObject::invokeMethod(m, "addApp", Q_ARG(bool, true));
  };
  Scene phoneApps = exitScene("app_phone_exit_apps", {430, 900});
  phoneApps.act = [] {
    openExitNodes();
    Navigator::instance()->openPerApp();
  };
  Scene phoneRoute = phoneApps;
  phoneRoute.name = "app_phone_exit_route";
  phoneRoute.actOn = [](QQuickItem* root) {
    const QString app = MockLocalNode::catalogue().at(1).id;
    if (QObject* m = pageModel(root, "MobileExitAppsScreen"))
      QMetaObject::invokeMethod(m, "chooseRoute", Q_ARG(QString, app));
  };
  // Several rules, with the sideways table (the card narrower than it) and
  // with a card that holds it whole.
  Scene manyRules = exitScene("app_desktop_exit_rules", {1280, 800});
  manyRules.act = openManyRules;
  Scene manyRulesWide = manyRules;
  manyRulesWide.name = "app_desktop_exit_rules_wide";
  manyRulesWide.size = {1600, 900};
  return {
      exitScene("app_desktop_exit", {1280, 800}),
      desktopDefault,
      desktopAddApp,
      manyRules,
      manyRulesWide,
      exitScene("app_phone_exit", {430, 900}),
      phoneApps,
      phoneRoute,
  };
}

}  // namespace shots
