// Renders the tray menu as the Qt tray host builds it, for a connected, a
// stopped and an absent daemon, in English and Arabic:
//   marrowin_tray_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <cstdio>

#include "core/desktop/qt_tray_host.h"
#include "core/desktop/tray_controller.h"
#include "ui/fonts.h"

// Builds the three daemon states, renders each in both languages, which makes six menu pictures,
// then adds the two tray icons. A failed save is counted and the run goes on, so the exit code is
// 1 if one or more files could not be written, 2 without a folder argument, else 0.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: marrowin_tray_shots <output folder>\n");
    return 2;
  }
  // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
  // value already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  mw::ui::registerFonts();
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());

  DaemonStatus connected;
  connected.state = QStringLiteral("connected");
  connected.online = true;
  connected.deviceId = QStringLiteral("dev-1");
  // Qt menus read a single & in an action's text as a mnemonic mark, so a name holding one needs
  // escaping before it becomes menu text.
  connected.deviceName = QStringLiteral("R&D desk");
  connected.meshIp = QStringLiteral("100.64.0.7");
  connected.server = QStringLiteral("https://mesh.example");
  connected.youAreOwner = true;
  connected.unattended = true;
  DaemonStatus stopped = connected;
  stopped.state = QStringLiteral("stopped");
  stopped.online = false;
  stopped.unattended = false;
  const std::pair<const char*, std::optional<DaemonStatus>> cases[] = {
      {"connected", connected}, {"stopped", stopped}, {"absent", std::nullopt}};

  int failures = 0;
  for (const auto& [name, status] : cases) {
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("ar")}) {
      const QVariantMap update = TrayController::updateArgument(locale, status);
      QMenu menu;
      menu.setLayoutDirection(update["rtl"].toBool() ? Qt::RightToLeft : Qt::LeftToRight);
      QtTrayHost::fillMenu(menu, update["items"].toList(), {});
      // The menu is never shown, so its style and size are settled here before grab() takes the
      // picture.
      menu.ensurePolished();
      menu.adjustSize();
      const QString file = out.filePath(QStringLiteral("tray_menu_%1_%2.png").arg(name, locale));
      if (!menu.grab().save(file)) ++failures;
    }
  }
  for (bool on : {true, false}) {
    const QString file =
        out.filePath(QStringLiteral("tray_icon_%1.png").arg(on ? "connected" : "not_connected"));
    if (!QtTrayHost::stateIcon(on).pixmap(64, 64).save(file)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
