// A frame probe preloaded (LD_PRELOAD) into a Qt Quick program, so the app
// and the bare window are measured by the same code without either knowing.
//
//   MW_PROBE_OUT   file that gets one line: the CLOCK_MONOTONIC time (ns)
//                  at the end of the first matching frame
//   MW_PROBE_ITEM  QML type name that must be visible in the frame (e.g.
//                  LoginScreen); empty: the first frame of any window
//   MW_PROBE_ROWS  "NAME N": the frame must also show the item of object
//                  name NAME with a `count` of at least N (a list's rows)
//   MW_PROBE_EXIT  "1": end the process right after writing the line
//   MW_PROBE_COMMANDS  a FIFO the benchmark writes lines to, one action each:
//                  "go N" (the sidebar's destination N, in the shell's
//                  order), "hide" (the window hidden, as the tray hides it),
//                  "minimise", "show", "frames PATH" (PATH gets one line:
//                  the frames swapped so far in all windows and the
//                  CLOCK_MONOTONIC time in ns; written aside and renamed, so
//                  a reader never sees half of it)
//
// The search runs in the frame's own thread, so the basic render loop
// (QSG_RENDER_LOOP=basic) is required.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Only the GUI thread touches it: the basic render loop swaps there.
long long framesSwapped = 0;

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

bool visibleItemOfType(QQuickItem* item, const QByteArray& type) {
  if (!item || !item->isVisible() || item->opacity() <= 0) return false;
  const QByteArray name = item->metaObject()->className();
  if (name == type || name.startsWith(type + "_QMLTYPE_") || name.startsWith(type + "_QML_"))
    return true;
  const auto children = item->childItems();
  for (QQuickItem* child : children)
    if (visibleItemOfType(child, type)) return true;
  return false;
}

QQuickItem* itemNamed(QQuickItem* item, const QString& name);

class FrameProbe : public QObject {
 public:
  FrameProbe(QString out, QByteArray type, bool exitAfter, QString rowsItem, int rows)
      : out_(std::move(out)),
        type_(std::move(type)),
        exitAfter_(exitAfter),
        rowsItem_(std::move(rowsItem)),
        rows_(rows) {}

  // Windows shown after the first frame are still hooked, for the count.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PlatformSurface || event->type() == QEvent::Expose ||
        event->type() == QEvent::Show) {
      if (auto* window = qobject_cast<QQuickWindow*>(watched)) hook(window);
    }
    return false;
  }

 private:
  void hook(QQuickWindow* window) {
    if (window->property("_mw_probe").toBool()) return;
    window->setProperty("_mw_probe", true);
    QPointer<QQuickWindow> guard(window);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, guard] {
          ++framesSwapped;
          if (done_ || !guard) return;
          if (!type_.isEmpty() && !visibleItemOfType(guard->contentItem(), type_)) return;
          if (!rowsItem_.isEmpty()) {
            QQuickItem* list = itemNamed(guard->contentItem(), rowsItem_);
            if (!list || !list->isVisible() || list->property("count").toInt() < rows_) return;
          }
          done_ = true;
          const long long ns = monotonicNs();
          if (std::FILE* f = std::fopen(out_.toLocal8Bit().constData(), "w")) {
            std::fprintf(f, "%lld\n", ns);
            std::fclose(f);
          }
          if (exitAfter_) std::_Exit(0);
        },
        Qt::DirectConnection);
  }

  QString out_;
  QByteArray type_;
  bool exitAfter_;
  QString rowsItem_;
  int rows_;
  bool done_ = false;
};

QQuickItem* itemNamed(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  const auto children = item->childItems();
  for (QQuickItem* child : children)
    if (QQuickItem* found = itemNamed(child, name)) return found;
  return nullptr;
}

QQuickWindow* firstQuickWindow() {
  const auto windows = QGuiApplication::topLevelWindows();
  for (QWindow* w : windows)
    if (auto* quick = qobject_cast<QQuickWindow*>(w)) return quick;
  return nullptr;
}

void writeFrames(const QByteArray& path) {
  const QByteArray part = path + ".part";
  std::FILE* f = std::fopen(part.constData(), "w");
  if (!f) return;
  std::fprintf(f, "%lld %lld\n", framesSwapped, monotonicNs());
  if (std::fclose(f) == 0) std::rename(part.constData(), path.constData());
}

void run(const QByteArray& command) {
  if (command.startsWith("frames ")) return writeFrames(command.mid(7));
  QQuickWindow* window = firstQuickWindow();
  if (!window) return;
  if (command.startsWith("go ")) {
    if (QQuickItem* sidebar = itemNamed(window->contentItem(), QStringLiteral("sidebar")))
      QMetaObject::invokeMethod(sidebar, "navigate", Q_ARG(int, command.mid(3).toInt()));
  } else if (command == "hide") {
    window->hide();
  } else if (command == "minimise") {
    window->showMinimized();
  } else if (command == "show") {
    window->showNormal();
  }
}

// Opened for reading and writing, so the FIFO never reads as closed when
// the benchmark's writer goes: an idle probe wakes nothing.
void listen(const char* path) {
  const int fd = ::open(path, O_RDWR | O_NONBLOCK);
  if (fd < 0) return;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
  auto* pending = new QByteArray;
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, pending] {
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) pending->append(buffer, n);
    for (qsizetype end; (end = pending->indexOf('\n')) >= 0;) {
      const QByteArray line = pending->left(end).trimmed();
      pending->remove(0, end + 1);
      run(line);
    }
  });
}

void installProbe() {
  if (const char* commands = std::getenv("MW_PROBE_COMMANDS");
      commands && *commands && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    listen(commands);
  const char* out = std::getenv("MW_PROBE_OUT");
  if (!out || !*out || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const char* item = std::getenv("MW_PROBE_ITEM");
  const char* exitAfter = std::getenv("MW_PROBE_EXIT");
  const QStringList rows = QString::fromLocal8Bit(std::getenv("MW_PROBE_ROWS")).split(u' ');
  auto* probe = new FrameProbe(QString::fromLocal8Bit(out), QByteArray(item ? item : ""),
                               exitAfter && std::strcmp(exitAfter, "1") == 0,
                               rows.size() == 2 ? rows[0] : QString(),
                               rows.size() == 2 ? rows[1].toInt() : 0);
  probe->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(probe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
