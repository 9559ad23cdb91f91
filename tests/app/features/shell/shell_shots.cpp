// Review shots of the app itself over fixture data, offscreen:
//   marrowin_shell_shots <output folder>
// The splash; the desktop at 1280x800 with the expanded sidebar (every badge
// kind, this device set and "Not set") and with the rail; the phone at
// 430x900 with the tab bar, a pushed page and the notifications page. Dark
// and light, English and Arabic.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QThread>

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "core/data/server_url.h"
#include "core/local/mock_local_node.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "features/auth/login_screen_model.h"
#include "features/common/shell_nav.h"
#include "qt_test_support.h"
#include "shell_fixture.h"
#include "state/fake_daemon_client.h"
#include "state/fake_google_browser.h"
#include "state/fake_session_repository.h"
#include "state/manual_delay.h"
#include "state/memory_preferences_store.h"
#include "state/memory_token_store.h"
#include "ui/fonts.h"
#include "ui/motion.h"

namespace {

using namespace std::chrono_literals;

struct Scene {
  const char* name;
  QSize size;
  bool restore = true;                                      // false: the splash
  bool collapsed = false;                                   // the rail
  bool thisDevice = true;                                   // false: "Not set"
  std::function<void()> act;                                // after the store has loaded
  bool signedIn = true;                                     // false: the sign-in screen
  std::function<void(FakeSessionRepository&)> server = {};  // more answers
  std::function<void(FakeDaemonClient&)> daemon = {};       // this PC's daemon
  std::function<void(QQuickItem*)> actOn = {};              // on the root item
};

QQuickItem* itemNamed(QQuickItem* root, const char* name) {
  for (QQuickItem* item : root->childItems()) {
    if (item->objectName() == QLatin1String(name)) return item;
    if (QQuickItem* found = itemNamed(item, name)) return found;
  }
  return nullptr;
}

// The sign-in screen's model under the app's root.
LoginScreenModel* loginModel(QQuickItem* root) {
  QQuickItem* screen = itemNamed(root, "LoginScreen");
  return screen ? screen->property("model").value<LoginScreenModel*>() : nullptr;
}

DaemonStatus pcStatus(const char* state, bool mine = true) {
  DaemonStatus s;
  s.state = QString::fromUtf8(state);
  s.deviceId = QStringLiteral("d0");
  s.deviceName = QStringLiteral("pc");
  s.meshIp = QStringLiteral("100.64.0.1");
  s.server = QStringLiteral("https://demo.marrowin.test");
  s.online = s.state == QLatin1String("connected");
  s.youAreOwner = mine;
  s.owner = mine ? QStringLiteral("PC\\ann") : QStringLiteral("PC\\bob");
  return s;
}

void settle(int rounds = 8) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(5);
  }
}

QImage shoot(const Scene& scene, bool dark, bool arabic) {
  auto prefs = std::make_shared<MemoryPreferencesStore>();
  prefs->values.insert("locale", arabic ? "ar" : "en");
  prefs->values.insert("theme", dark ? "dark" : "light");
  prefs->values.insert("sidebar_collapsed", scene.collapsed);
  prefs->values.insert("server_url", "https://demo.marrowin.test");
  ManualDelay delay;
  AppController::Seams seams;
  seams.repositories = [&scene](const QString& url, std::optional<QString> token) {
    auto r = std::make_shared<FakeSessionRepository>(normalizeServerUrl(url), token);
    shellfixture::answer(*r);
    if (scene.server) scene.server(*r);
    return r;
  };
  seams.tokens = scene.signedIn ? std::make_shared<MemoryTokenStore>(QStringLiteral("token"))
                                : std::make_shared<MemoryTokenStore>();
  seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
  auto daemon = std::make_shared<FakeDaemonClient>();
  if (scene.daemon) scene.daemon(*daemon);
  seams.daemon = daemon;
  seams.localNodes = [] { return std::make_unique<MockLocalNode>(); };
  seams.delay = delay.function();
  seams.systemLocale = [] { return QLocale(QLocale::English); };
  seams.pollInterval = 0ms;
  const bool thisDevice = scene.thisDevice;
  seams.hostname = [thisDevice] {
    return thisDevice ? std::optional<QString>(QStringLiteral("pc")) : std::nullopt;
  };
  AppController controller(SettingsStore(prefs), std::move(seams));
  AppScope::install(&controller);

  QImage image;
  {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(scene.size);
    view.setInitialProperties({{"controller", QVariant::fromValue(&controller)}});
    view.setSource(QUrl("qrc:/qt/qml/Marrowin/Features/Shell/MarrowinApp.qml"));
    if (view.status() != QQuickView::Ready) {
      for (const auto& e : view.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
      return {};
    }
    view.show();
    if (scene.restore) {
      mwtest::await(controller.restore());
      settle();
      if (PruvelStore* store = controller.store()) {
        if (!store->loaded()) mwtest::await(store->refresh());
        // Per-app exit routing, for the exit nodes' badge.
        mwtest::await(store->local().setExitMode(ExitMode::perApp));
      }
    }
    settle();
    if (scene.act) scene.act();
    settle(12);
    if (scene.actOn) {
      scene.actOn(view.rootObject());
      settle(12);
    }
    image = view.grabWindow();
  }
  delay.release();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: marrowin_shell_shots <output folder>\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  mw::ui::registerFonts();
  Motion::instance()->setAnimationsAllowed(false);

  auto hub = [] { return ShellNav::hub(); };
  const Scene scenes[] = {
      {"app_splash", {1280, 800}, false, false, true, {}},
      {"app_desktop", {1280, 800}, true, false, true, {}},
      {"app_desktop_not_set", {1280, 800}, true, false, false, {}},
      {"app_desktop_rail", {1280, 800}, true, true, true, {}},
      {"app_desktop_gaming", {1280, 800}, true, false, true, [&] { hub()->go(Dest::Gaming); }},
      {"app_phone", {430, 900}, true, false, true, {}},
      {"app_phone_page", {430, 900}, true, false, true, [&] { hub()->go(Dest::Dns); }},
      {"app_phone_notifications",
       {430, 900},
       true,
       false,
       true,
       [&] { hub()->openNotifications(); }},
  };
  const auto settings = [&] { hub()->go(Dest::Settings); };
  const auto scrollToThisPc = [](QQuickItem* root) {
    QQuickItem* card = itemNamed(root, "thisPcCard");
    QQuickItem* scroller = itemNamed(root, "settingsScroller");
    if (!card || !scroller) return;
    const QPointF at = card->mapToItem(scroller, QPointF(0, 0));
    scroller->setProperty("contentY", scroller->property("contentY").toDouble() + at.y() - 24);
  };
  const auto withDaemon = [&](const char* name, std::function<void(FakeDaemonClient&)> d) {
    Scene s{name, {1280, 800}, true, false, true, settings};
    s.daemon = std::move(d);
    s.actOn = scrollToThisPc;
    return s;
  };
  Scene login{"app_login", {430, 900}, true, false, true, {}};
  login.signedIn = false;
  Scene loginCreate = login;
  loginCreate.name = "app_login_create_setup";
  loginCreate.server = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("info"), ServerInfo::fromJson({{"name", "Marrowin"},
                                                           {"version", "1.4.0"},
                                                           {"registration", "open"},
                                                           {"setup_required", true}}));
  };
  loginCreate.actOn = [](QQuickItem* root) {
    if (auto* m = loginModel(root)) m->setCreateMode(true);
  };
  Scene loginError = login;
  loginError.name = "app_login_error";
  loginError.server = [](FakeSessionRepository& r) {
    r.failWith(QStringLiteral("login"),
               ApiException(QStringLiteral("forbidden"), QStringLiteral("Bad login"), 403));
  };
  loginError.actOn = [](QQuickItem* root) {
    auto* m = loginModel(root);
    if (!m) return;
    m->setLogin(QStringLiteral("ann"));
    m->setPassword(QStringLiteral("secret"));
    m->submit();
  };
  Scene loginHttp = login;
  loginHttp.name = "app_login_http";
  loginHttp.size = {1280, 800};
  loginHttp.actOn = [](QQuickItem* root) {
    auto* m = loginModel(root);
    QQuickItem* field = itemNamed(root, "serverField");
    if (!m || !field) return;
    field->setProperty("text", QStringLiteral("http://192.168.1.20:8080"));
    m->setServer(QStringLiteral("http://192.168.1.20:8080"));
  };
  const Scene ownScenes[] = {
      login,
      loginCreate,
      loginError,
      loginHttp,
      {"app_settings_desktop", {1280, 800}, true, false, true, settings},
      {"app_settings_phone", {430, 900}, true, false, true, settings},
      withDaemon("app_this_pc_off", [](FakeDaemonClient& d) { d.running = false; }),
      withDaemon("app_this_pc_needs_login",
                 [](FakeDaemonClient& d) { d.current = DaemonStatus{}; }),
      withDaemon("app_this_pc_stopped",
                 [](FakeDaemonClient& d) { d.current = pcStatus("stopped"); }),
      withDaemon("app_this_pc_pending",
                 [](FakeDaemonClient& d) { d.current = pcStatus("pending_approval"); }),
      withDaemon("app_this_pc_connected",
                 [](FakeDaemonClient& d) { d.current = pcStatus("connected"); }),
      withDaemon("app_this_pc_error", [](FakeDaemonClient& d) { d.current = pcStatus("error"); }),
      withDaemon("app_this_pc_other_owner",
                 [](FakeDaemonClient& d) { d.current = pcStatus("connected", false); }),
  };
  int failures = 0;
  std::vector<Scene> all(std::begin(scenes), std::end(scenes));
  all.insert(all.end(), std::begin(ownScenes), std::end(ownScenes));
  for (const Scene& scene : all) {
    for (bool dark : {true, false}) {
      for (bool arabic : {false, true}) {
        const QString file =
            QStringLiteral("%1_%2_%3.png")
                .arg(QLatin1String(scene.name), dark ? "dark" : "light", arabic ? "ar" : "en");
        const QImage image = shoot(scene, dark, arabic);
        if (image.isNull() || !image.save(out.filePath(file))) {
          std::fprintf(stderr, "marrowin_shell_shots: %s failed\n", qPrintable(file));
          ++failures;
        }
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
