/*
 * Finds items and objects by name in the live window and imitates a resting pointer for the
 * scenes. Lookups go depth first and return the first match or null; a hover or settle that fails
 * is reported on stderr and the run goes on.
 */
#include "shot_scene.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

#include "layout_check.h"

namespace shots {

namespace {

// Walks the item tree: items made by loaders and repeaters need not be
// QObject children of the item they sit in.
QObject* findIn(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  // Catches children that are not items, such as a page's model, which childItems() does not list.
  // Direct children are enough, as the recursion repeats this at each item below.
  if (QObject* o = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return o;
  for (QQuickItem* child : item->childItems())
    if (QObject* o = findIn(child, name)) return o;
  return nullptr;
}

QQuickItem* itemStarting(QQuickItem* root, const QString& prefix) {
  for (QQuickItem* item : root->childItems()) {
    // The root itself is not tested, and a hidden match is passed over in favour of a later
    // visible one.
    if (item->isVisible() && item->objectName().startsWith(prefix)) return item;
    if (QQuickItem* found = itemStarting(item, prefix)) return found;
  }
  return nullptr;
}

}  // namespace

void settle() {
  if (!layoutcheck::settleShown())
    std::fprintf(stderr, "marrowin_shell_shots: the window did not settle\n");
}

void hover(QQuickItem* root, const char* prefix) {
  QQuickItem* target = itemStarting(root, QLatin1String(prefix));
  if (!target) {
    std::fprintf(stderr, "marrowin_shell_shots: nothing named %s* to hover\n", prefix);
    return;
  }
  const QPointF c(target->width() / 2, target->height() / 2);
  // Sent straight to the item at its centre, (20, 10) for one of 40 by 20; the old position of -1,
  // -1 lies outside it.
  QHoverEvent enter(QEvent::HoverEnter, target->mapToScene(c), target->mapToGlobal(c), {-1, -1});
  QCoreApplication::sendEvent(target, &enter);
  if (target->property("tooltip").toString().isEmpty()) return;
  const QDeadlineTimer limit(3000);
  const auto shown = [target] {
    auto* tip = target->property("tooltipPopup").value<QObject*>();
    return tip && tip->property("opened").toBool();
  };
  // Runs the event loop in 5 ms slices, since the tooltip cannot open while this thread blocks,
  // and gives up after 3 seconds.
  while (!shown() && !limit.hasExpired()) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!shown())
    std::fprintf(stderr, "marrowin_shell_shots: the tooltip of %s did not show\n", prefix);
  settle();
}

QQuickItem* itemNamed(QQuickItem* root, const char* name) {
  for (QQuickItem* item : root->childItems()) {
    if (item->objectName() == QLatin1String(name)) return item;
    if (QQuickItem* found = itemNamed(item, name)) return found;
  }
  return nullptr;
}

QObject* shown(const char* name) {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (auto* q = qobject_cast<QQuickWindow*>(w))
      if (QObject* o = findIn(q->contentItem(), QLatin1String(name))) return o;
  return nullptr;
}

QObject* pageModel(QQuickItem* root, const char* page) {
  QQuickItem* item = itemNamed(root, page);
  // A missing page and a page without a model object both end as null, with the same message.
  QObject* model = item ? item->property("model").value<QObject*>() : nullptr;
  if (!model) std::fprintf(stderr, "marrowin_shell_shots: no %s\n", page);
  return model;
}

}  // namespace shots
