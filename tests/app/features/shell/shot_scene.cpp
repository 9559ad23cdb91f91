#include "shot_scene.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>

#include "layout_check.h"

namespace shots {

namespace {

// Walks the item tree: items made by loaders and repeaters need not be
// QObject children of the item they sit in.
QObject* findIn(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  if (QObject* o = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return o;
  for (QQuickItem* child : item->childItems())
    if (QObject* o = findIn(child, name)) return o;
  return nullptr;
}

}  // namespace

void settle() {
  if (!layoutcheck::settleShown())
    std::fprintf(stderr, "marrowin_shell_shots: the window did not settle\n");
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
  QObject* model = item ? item->property("model").value<QObject*>() : nullptr;
  if (!model) std::fprintf(stderr, "marrowin_shell_shots: no %s\n", page);
  return model;
}

}  // namespace shots
