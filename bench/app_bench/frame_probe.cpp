// A frame probe preloaded (LD_PRELOAD) into a Qt Quick program, so the app
// and the bare window are measured by the same code without either knowing.
//
//   MW_PROBE_OUT   file that gets one line: the CLOCK_MONOTONIC time (ns)
//                  at the end of the first matching frame
//   MW_PROBE_ITEM  QML type name that must be visible in the frame (e.g.
//                  LoginScreen); empty: the first frame of any window
//   MW_PROBE_EXIT  "1": end the process right after writing the line
//
// The search runs in the frame's own thread, so the basic render loop
// (QSG_RENDER_LOOP=basic) is required.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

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

class FrameProbe : public QObject {
 public:
  FrameProbe(QString out, QByteArray type, bool exitAfter)
      : out_(std::move(out)), type_(std::move(type)), exitAfter_(exitAfter) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && (event->type() == QEvent::PlatformSurface || event->type() == QEvent::Expose ||
                   event->type() == QEvent::Show)) {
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
          if (done_ || !guard) return;
          if (!type_.isEmpty() && !visibleItemOfType(guard->contentItem(), type_)) return;
          done_ = true;
          timespec now{};
          clock_gettime(CLOCK_MONOTONIC, &now);
          const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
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
  bool done_ = false;
};

void installProbe() {
  const char* out = std::getenv("MW_PROBE_OUT");
  if (!out || !*out || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const char* item = std::getenv("MW_PROBE_ITEM");
  const char* exitAfter = std::getenv("MW_PROBE_EXIT");
  auto* probe = new FrameProbe(QString::fromLocal8Bit(out), QByteArray(item ? item : ""),
                               exitAfter && std::strcmp(exitAfter, "1") == 0);
  probe->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(probe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
