/*
 * Polls the app every 100 ms until its devices page is drawn and settled, then grabs the window
 * and saves it as a PNG. The poll races a single-shot time limit; whichever ends first sets done_
 * and stops the other, so finished is emitted once: 0 for a saved picture, 1 for a failed grab or
 * write, 2 for the limit.
 */
#include "start/screenshot_probe.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

#include "core/state/app_controller.h"

namespace {

// Searches the visual tree too: the views of loaders and repeaters are
// children of their visual parents only.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  // Lets a caller pass a content item that may be null. The search is depth first and the first
  // match wins.
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

ScreenshotProbe::ScreenshotProbe(QQuickWindow& window, AppController& controller, QString file,
                                 std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent), window_(&window), controller_(&controller), file_(std::move(file)) {
  poll_.setInterval(100);
  connect(&poll_, &QTimer::timeout, this, &ScreenshotProbe::check);
  poll_.start();
  limit_.setSingleShot(true);
  limit_.setInterval(limit);
  connect(&limit_, &QTimer::timeout, this, [this] {
    if (done_) return;
    done_ = true;
    poll_.stop();
    // The controller may be gone by now, which reads as not signed in.
    const bool signedIn = controller_ && controller_->signedIn();
    // Whole seconds, rounded down: a limit of 1500 ms prints as 1 s.
    std::fprintf(
        stderr,
        signedIn ? "marrowin: --screenshot: signed in, but the devices page did not "
                   "finish loading within %lld s; no screenshot written\n"
                 : "marrowin: --screenshot: not signed in within %lld s; no screenshot "
                   "written\n",
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::seconds>(limit_.intervalAsDuration()).count()));
    Q_EMIT finished(2);
  });
  limit_.start();
}

bool ScreenshotProbe::ready() const {
  if (!window_ || !controller_ || !controller_->signedIn()) return false;
  PruvelStore* store = controller_->store();
  // A refresh under way can still change the page, so loaded data alone is not enough.
  if (!store || !store->loaded() || store->refreshing()) return false;
  QQuickItem* shell = findItem(window_->contentItem(), QStringLiteral("desktopShell"));
  if (!shell || !shell->isVisible()) return false;
  QQuickItem* devices = findItem(shell, QStringLiteral("DesktopDevicesScreen"));
  if (!devices || !devices->isVisible()) return false;
  // A large map's pictures land from a worker after the page is drawn.
  QQuickItem* map = findItem(devices, QStringLiteral("meshCanvas"));
  // A page without a map counts as ready.
  return !map || !map->property("painting").toBool();
}

void ScreenshotProbe::check() {
  if (done_) return;
  // A few frames after it is ready, so the last layout is on screen.
  settledFrames_ = ready() ? settledFrames_ + 1 : 0;
  // Three ready polls in a row, about 200 ms from first to third; one unready poll starts the
  // count again from 0.
  if (settledFrames_ >= 3) shoot();
}

void ScreenshotProbe::shoot() {
  done_ = true;
  poll_.stop();
  limit_.stop();
  // window_ needs no test here: ready() found it alive earlier in the same check().
  const QImage image = window_->grabWindow();
  if (image.isNull() || !image.save(file_, "PNG")) {
    std::fprintf(stderr, "marrowin: --screenshot: could not write %s\n", qPrintable(file_));
    Q_EMIT finished(1);
    return;
  }
  std::fprintf(stderr, "marrowin: screenshot written to %s\n", qPrintable(file_));
  Q_EMIT finished(0);
}
