// The desktop app: `marrowin [--tray] [--screenshot FILE]`.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <exception>
#include <future>
#include <memory>

#include "core/state/app_controller.h"
#include "core/state/app_scope.h"
#include "core/state/settings_store.h"
#include "desktop/desktop_hosts.h"
#include "marrowin_secure_storage_windows/marrowin_secure_storage_windows.h"
#include "start/end_process.h"
#include "start/renderer_choice.h"
#include "start/screenshot_probe.h"
#include "start/window_fit.h"
#include "ui/fonts.h"
#include "ui/item_accessible.h"

namespace {

// The saved session. The controller signs out on any failure; nothing may
// reach the event loop.
QCoro::Task<> restoreSession(AppController& controller) {
  try {
    co_await controller.restore();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "marrowin: restoring the session failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "marrowin: restoring the session failed\n");
  }
}

int run(int argc, char** argv) {
  // 1. The toolkit: Qt Quick alone (the tray and the menus are the
  // platform's own, not widgets).
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Marrowin"));
  QGuiApplication::setOrganizationName(QStringLiteral("Marrowin"));
  QGuiApplication::setQuitOnLastWindowClosed(true);

  QCommandLineParser options;
  options.setApplicationDescription(QStringLiteral("Marrowin"));
  options.addHelpOption();
  const QCommandLineOption tray(QStringLiteral("tray"), QStringLiteral("Start in the tray."));
  const QCommandLineOption screenshot(
      QStringLiteral("screenshot"),
      QStringLiteral("Write a PNG of the window once the signed-in devices page shows, then end."),
      QStringLiteral("file"));
  options.addOption(tray);
  options.addOption(screenshot);
  options.process(app);
  // Before the first Qt Quick window exists.
  applyRendererChoice();

  // The fonts register on a worker (the font database is thread-safe)
  // while the engine loads the shell's QML types, which read no font; the
  // view, whose window follows the font database, is built once they are
  // in.
  std::future<bool> fonts = std::async(std::launch::async, [] { return mw::ui::registerFonts(); });
  mw::ui::installItemAccessible();
  // The token store reads the platform's secure store: without it no saved
  // session could be restored.
  MarrowinSecureStorageWindows::registerWith();
  // 2. The fonts' licences, read when the licence page asks.
  mw::ui::registerFontLicenses();
  // 3. The preferences.
  SettingsStore settings = SettingsStore::load();
  // 4. The controller: no I/O yet, the status is starting.
  AppController controller(std::move(settings));
  AppScope::install(&controller);

  // 5. The root view, in a window whose frame and tray hosts are there
  // before the root attaches to them. Its types load first (kept until the
  // view has made its root from them), beside the fonts.
  const QUrl root(QStringLiteral("qrc:/qt/qml/Marrowin/Features/Shell/MarrowinApp.qml"));
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  auto types = std::make_unique<QQmlComponent>(&engine, root);
  if (!fonts.get()) std::fprintf(stderr, "marrowin: some fonts are missing\n");
  QQuickView window(&engine, nullptr);
  window.setTitle(QStringLiteral("Marrowin"));
  window.setColor(QColor(0xFF070B14));
  window.setResizeMode(QQuickView::SizeRootObjectToView);
  windowfit::place(window, QSize(1280, 800), QSize(360, 560));
  DesktopHosts hosts(window, [&controller] { return controller.effectiveLocaleCode(); });
  controller.setTrayAvailable(hosts.tray.trayAvailable());
  // 6. The saved session, before the root is built: reading it takes no
  // turn of the event loop, so a splash built first would be replaced
  // before its first frame, its pictures drawn for nothing. A restore that
  // has to wait still shows the splash until it ends.
  auto restoring = restoreSession(controller);
  window.setInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(&controller)}});
  window.setSource(root);
  types.reset();
  if (window.status() != QQuickView::Ready) {
    for (const auto& e : window.errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
    return 1;
  }
  const bool screenshotRun = options.isSet(screenshot);
  hosts.tray.showWindowAtStart(!screenshotRun && options.isSet(tray));

  std::unique_ptr<ScreenshotProbe> probe;
  if (screenshotRun) {
    probe = std::make_unique<ScreenshotProbe>(window, controller, options.value(screenshot));
    QObject::connect(probe.get(), &ScreenshotProbe::finished, &app,
                     [](int code) { QCoreApplication::exit(code); });
  }

  const int code = app.exec();
  // The view goes before the controller it shows.
  window.setSource({});
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  return endProcess(run(argc, argv));
}
