// Renders the tray menu's entries as the tray host hands them to the
// platform's menu (a plain drawing of them: the menu itself is native), for
// a connected, a stopped and an absent daemon, in English and Arabic, and
// the two tray images:
//   marrowin_tray_shots <output folder>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <cstdio>

#include "core/desktop/tray_controller.h"
#include "desktop/qt_tray_host.h"
#include "ui/fonts.h"

namespace {

// A light menu of the entries: disabled ones greyed, checked ones with a
// tick, separators as lines, "&&" shown as "&", mirrored for "rtl".
QImage drawMenu(const QtTrayHost& host) {
  const QFont font(QStringLiteral("Sora"), 10);
  const QFontMetrics metrics(font);
  // Pixel sizes. The tick's gutter is kept on every row, checked or not, so that the labels line
  // up.
  constexpr int kRow = 28, kLine = 9, kPad = 12, kTick = 22;
  // The height starts with the 4 pixel margins above and below the rows. Three entries and one
  // separator come to 8 + 3 * 28 + 9 = 101.
  int width = 0, height = 2 * 4;
  const KeyedListModel& items = *host.items();
  // The image needs its size before anything can be painted, so this first pass only measures. It
  // must give each row the same height as the drawing pass below, or rows would be cut off.
  for (int i = 0; i < items.count(); ++i) {
    if (items.value(i, QStringLiteral("separator")).toBool()) {
      height += kLine;
      continue;
    }
    // Measured after the same replacement as the drawn text, or a label with "&&" would count one
    // character too many.
    const QString label = items.value(i, QStringLiteral("label")).toString().replace("&&", "&");
    width = std::max(width, metrics.horizontalAdvance(label));
    height += kRow;
  }
  // Adds 24 + 22 + 24 = 70 pixels to the widest label.
  width += 2 * kPad + kTick + 24;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0xFFF9F9F9));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0xFFD0D0D0));
  // The half pixel offset centres the one pixel pen on whole pixels, which keeps the frame sharp
  // under antialiasing.
  p.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
  p.setFont(font);
  const Qt::Alignment align = Qt::AlignVCenter | (host.rtl() ? Qt::AlignRight : Qt::AlignLeft);
  int y = 4;
  for (int i = 0; i < items.count(); ++i) {
    if (items.value(i, QStringLiteral("separator")).toBool()) {
      p.setPen(QColor(0xFFE0E0E0));
      p.drawLine(kPad, y + kLine / 2, width - kPad, y + kLine / 2);
      y += kLine;
      continue;
    }
    const bool enabled = items.value(i, QStringLiteral("enabled")).toBool();
    p.setPen(enabled ? QColor(0xFF1A1A1A) : QColor(0xFF9A9A9A));
    // The gutter lies on the side where reading starts. At a width of 200 the text takes x 34 to
    // 188 from left to right, and 12 to 166 from right to left, with the tick at 166 to 188.
    const QRect text = host.rtl() ? QRect(kPad, y, width - 2 * kPad - kTick, kRow)
                                  : QRect(kPad + kTick, y, width - 2 * kPad - kTick, kRow);
    if (items.value(i, QStringLiteral("checked")).toBool()) {
      const QRect tick =
          host.rtl() ? QRect(width - kPad - kTick, y, kTick, kRow) : QRect(kPad, y, kTick, kRow);
      p.drawText(tick, Qt::AlignCenter, QStringLiteral("✓"));
    }
    p.drawText(text, align, items.value(i, QStringLiteral("label")).toString().replace("&&", "&"));
    y += kRow;
  }
  return image;
}

}  // namespace

// Three daemon states in two languages give six menus, and the two icons make eight files. A
// failed save is counted and the rest still run; the exit code is then 1, while a missing argument
// gives 2.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: marrowin_tray_shots <output folder>\n");
    return 2;
  }
  // Has to be set before the application object is built, which is when Qt loads its platform
  // plugin. A value from the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  mw::ui::registerFonts();
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());

  DaemonStatus connected;
  connected.state = QStringLiteral("connected");
  connected.online = true;
  connected.deviceId = QStringLiteral("dev-1");
  connected.deviceName = QStringLiteral("R&D desk");
  connected.meshIp = QStringLiteral("100.64.0.7");
  connected.server = QStringLiteral("https://mesh.example");
  connected.youAreOwner = true;
  connected.unattended = true;
  // A copy, so the device, server and owner fields stay equal and just the three fields below
  // differ.
  DaemonStatus stopped = connected;
  stopped.state = QStringLiteral("stopped");
  stopped.online = false;
  stopped.unattended = false;
  const std::pair<const char*, std::optional<DaemonStatus>> cases[] = {
      {"connected", connected}, {"stopped", stopped}, {"absent", std::nullopt}};

  int failures = 0;
  // Declared before the host, which uses it, so that it is destroyed after the host.
  HostChannel channel{TrayController::kChannel};
  QQuickWindow window;
  QtTrayHost host(channel, window, nullptr, /*trayAvailable=*/true);
  for (const auto& [name, status] : cases) {
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("ar")}) {
      auto sent =
          channel.invoke(QStringLiteral("update"), TrayController::updateArgument(locale, status));
      // Waits for the host to answer, so that drawMenu does not read the entries of the previous
      // case.
      QCoro::waitFor(sent);
      const QString file = out.filePath(QStringLiteral("tray_menu_%1_%2.png").arg(name, locale));
      if (!drawMenu(host).save(file)) ++failures;
    }
  }
  for (bool on : {true, false}) {
    const QString file =
        out.filePath(QStringLiteral("tray_icon_%1.png").arg(on ? "connected" : "not_connected"));
    if (!QtTrayHost::stateImage(on).save(file)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
