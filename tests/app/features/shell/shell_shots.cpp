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
#include <memory>

#include "core/data/server_url.h"
#include "core/local/mock_local_node.h"
#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "features/common/shell_nav.h"
#include "qt_test_support.h"
#include "share_shots.h"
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
  bool restore = true;        // false: the splash
  bool collapsed = false;     // the rail
  bool thisDevice = true;     // false: "Not set"
  std::function<void()> act;  // after the store has loaded
};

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
  seams.repositories = [](const QString& url, std::optional<QString> token) {
    auto r = std::make_shared<FakeSessionRepository>(normalizeServerUrl(url), token);
    shellfixture::answer(*r);
    return r;
  };
  seams.tokens = std::make_shared<MemoryTokenStore>(QStringLiteral("token"));
  seams.googleBrowser = std::make_shared<FakeGoogleBrowser>();
  seams.daemon = std::make_shared<FakeDaemonClient>();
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
      {"app_desktop_share", {1280, 800}, true, false, true, [] { shareshots::openPage(); }},
      // Wide enough for the three steps side by side, the limits column too.
      {"app_desktop_share_wide", {1700, 1000}, true, false, true, [] { shareshots::openPage(); }},
      {"app_desktop_share_ports",
       {1280, 800},
       true,
       false,
       true,
       [] { shareshots::openPage(true, true); }},
      {"app_desktop_share_port_error",
       {1280, 800},
       true,
       false,
       true,
       [] { shareshots::openPortDialogWithError(); }},
      {"app_phone", {430, 900}, true, false, true, {}},
      {"app_phone_share", {430, 900}, true, false, true, [] { shareshots::openSheet(); }},
      {"app_phone_share_lan",
       {430, 900},
       true,
       false,
       true,
       [] { shareshots::openSheetPicker("pickLan"); }},
      {"app_phone_share_cap",
       {430, 900},
       true,
       false,
       true,
       [] { shareshots::openSheetPicker("pickCap"); }},
      {"app_phone_page", {430, 900}, true, false, true, [&] { hub()->go(Dest::Dns); }},
      {"app_phone_notifications",
       {430, 900},
       true,
       false,
       true,
       [&] { hub()->openNotifications(); }},
  };
  int failures = 0;
  for (const Scene& scene : scenes) {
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
