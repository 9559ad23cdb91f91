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
//                  "go N" (destination N, in the sidebar's order, in
//                  either shell), "resize W H" (the window's size), "hide" (the window hidden, as
//                  the tray hides it), "minimise", "show", "move X Y" (the pointer moved to X, Y in
//                  the window), "tab" (the window activated and a Tab pressed in it: the focus
//                  shown), "frames PATH" (PATH gets one line: the frames swapped so far in all
//                  windows and the CLOCK_MONOTONIC time in ns), "renderer PATH" (PATH gets the
//                  first window's graphics API and, on OpenGL, the GL renderer string); answers are
//                  written aside and renamed, so a reader never sees half of one
//   MW_PROBE_DIRTY a file that gets, for every frame, the items that made
//                  it: each dirty item's type, object name and what of it
//                  changed, and the items polished (a debugging aid for
//                  finding what draws while nothing changes)
//
// Frames are counted in the thread that swaps them; the search for the
// item runs on the GUI thread, in the frame's own turn with the basic
// render loop and just after it with the threaded one.

#include <private/qquickitem_p.h>
#include <private/qquickwindow_p.h>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMutex>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSocketNotifier>
#include <QThread>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Swapped in the render thread with the threaded loop.
std::atomic<long long> framesSwapped = 0;

QMutex glRendererLock;
QByteArray glRenderer;  // under glRendererLock

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

std::FILE* dirtyLog = nullptr;

QByteArray describe(QQuickItem* item) {
  QByteArray text = item->metaObject()->className();
  if (!item->objectName().isEmpty()) text += '(' + item->objectName().toUtf8() + ')';
  for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
    if (!up->objectName().isEmpty()) {
      text += " in " + up->objectName().toUtf8();
      break;
    }
  return text;
}

// Before the scene graph takes the window's changes, with the GUI thread
// holding still.
void logDirty(QQuickWindow* window) {
  auto* d = QQuickWindowPrivate::get(window);
  QByteArray line = QByteArray::number(monotonicNs() / 1000000) + " ms:";
  for (QQuickItem* item = d->dirtyItemList; item;
       item = QQuickItemPrivate::get(item)->nextDirtyItem)
    line +=
        ' ' + describe(item) + '[' + QQuickItemPrivate::get(item)->dirtyToString().toUtf8() + "];";
  std::fprintf(dirtyLog, "%s\n", line.constData());
  std::fflush(dirtyLog);
}

void logPolish(QQuickWindow* window) {
  auto* d = QQuickWindowPrivate::get(window);
  if (d->itemsToPolish.isEmpty()) return;
  QByteArray line = QByteArray::number(monotonicNs() / 1000000) + " ms polish:";
  for (QQuickItem* item : std::as_const(d->itemsToPolish)) line += ' ' + describe(item) + ';';
  std::fprintf(dirtyLog, "%s\n", line.constData());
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
    // A frame's polish runs as its window handles the request.
    if (dirtyLog && event->type() == QEvent::UpdateRequest)
      if (auto* window = qobject_cast<QQuickWindow*>(watched)) logPolish(window);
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
    if (dirtyLog) {
      connect(
          window, &QQuickWindow::beforeSynchronizing, this,
          [guard] {
            if (guard) logDirty(guard);
          },
          Qt::DirectConnection);
    }
    // In the thread that renders, with the window's context current.
    connect(
        window, &QQuickWindow::sceneGraphInitialized, this,
        [] {
          QOpenGLContext* context = QOpenGLContext::currentContext();
          if (!context) return;
          const auto* name =
              reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
          QMutexLocker lock(&glRendererLock);
          if (name && glRenderer.isEmpty()) glRenderer = name;
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, guard] {
          ++framesSwapped;
          if (done_) return;
          if (QThread::currentThread() == thread())
            check(guard);
          else
            QMetaObject::invokeMethod(
                this, [this, guard] { check(guard); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
  }

  void check(const QPointer<QQuickWindow>& window) {
    if (done_ || !window) return;
    if (!type_.isEmpty() && !visibleItemOfType(window->contentItem(), type_)) return;
    if (!rowsItem_.isEmpty()) {
      QQuickItem* list = itemNamed(window->contentItem(), rowsItem_);
      if (!list || !list->isVisible() || list->property("count").toInt() < rows_) return;
    }
    done_ = true;
    const long long ns = monotonicNs();
    if (std::FILE* f = std::fopen(out_.toLocal8Bit().constData(), "w")) {
      std::fprintf(f, "%lld\n", ns);
      std::fclose(f);
    }
    if (exitAfter_) std::_Exit(0);
  }

  QString out_;
  QByteArray type_;
  bool exitAfter_;
  QString rowsItem_;
  int rows_;
  bool done_ = false;  // GUI thread only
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

void writeAnswer(const QByteArray& path, const QByteArray& text) {
  const QByteArray part = path + ".part";
  std::FILE* f = std::fopen(part.constData(), "w");
  if (!f) return;
  std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), f);
  if (std::fclose(f) == 0) std::rename(part.constData(), path.constData());
}

QByteArray graphicsApiName(QSGRendererInterface::GraphicsApi api) {
  switch (api) {
    case QSGRendererInterface::Software:
      return "software";
    case QSGRendererInterface::OpenGL:
      return "opengl";
    case QSGRendererInterface::Direct3D11:
      return "d3d11";
    case QSGRendererInterface::Vulkan:
      return "vulkan";
    case QSGRendererInterface::Metal:
      return "metal";
    default:
      return "other";
  }
}

void pressTab(QQuickWindow* window) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QCoreApplication::sendEvent(window, &release);
}

void run(const QByteArray& command) {
  if (command.startsWith("frames "))
    return writeAnswer(command.mid(7), QByteArray::number(framesSwapped.load()) + ' ' +
                                           QByteArray::number(monotonicNs()) + '\n');
  QQuickWindow* window = firstQuickWindow();
  if (!window) return;
  if (command.startsWith("renderer ")) {
    QByteArray text = graphicsApiName(window->rendererInterface()->graphicsApi());
    QMutexLocker lock(&glRendererLock);
    if (!glRenderer.isEmpty()) text += ' ' + glRenderer;
    return writeAnswer(command.mid(9), text + '\n');
  }
  if (command.startsWith("go ")) {
    const int dest = command.mid(3).toInt();
    if (QQuickItem* sidebar = itemNamed(window->contentItem(), QStringLiteral("sidebar")))
      QMetaObject::invokeMethod(sidebar, "navigate", Q_ARG(int, dest));
    else if (QQuickItem* phone = itemNamed(window->contentItem(), QStringLiteral("mobileShell")))
      QMetaObject::invokeMethod(phone->property("model").value<QObject*>(), "go", Q_ARG(int, dest));
  } else if (command.startsWith("resize ")) {
    const QList<QByteArray> size = command.mid(7).split(' ');
    if (size.size() == 2) window->resize(size[0].toInt(), size[1].toInt());
  } else if (command == "hide") {
    window->hide();
  } else if (command == "minimise") {
    window->showMinimized();
  } else if (command == "show") {
    window->showNormal();
  } else if (command.startsWith("move ")) {
    // The pointer itself, so the window gets the hover a person's gives.
    const QList<QByteArray> at = command.mid(5).split(' ');
    if (at.size() == 2) QCursor::setPos(window->mapToGlobal(QPoint(at[0].toInt(), at[1].toInt())));
  } else if (command == "tab") {
    // Keys reach an item only once its window is active.
    if (window->isActive()) return pressTab(window);
    QPointer<QQuickWindow> guard(window);
    auto* once = new QObject(window);
    QObject::connect(window, &QWindow::activeChanged, once, [guard, once] {
      if (!guard || !guard->isActive()) return;
      pressTab(guard);
      once->deleteLater();
    });
    window->requestActivate();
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
  if (const char* dirty = std::getenv("MW_PROBE_DIRTY"); dirty && *dirty)
    dirtyLog = std::fopen(dirty, "w");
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
