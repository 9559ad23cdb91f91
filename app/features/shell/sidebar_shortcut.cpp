#include "sidebar_shortcut.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include "sidebar_model.h"

bool isSidebarShortcut(const QKeyEvent& event) {
  if (event.type() != QEvent::KeyPress || event.isAutoRepeat()) return false;
  if (event.key() != Qt::Key_B) return false;
  const auto held = event.modifiers() &
                    (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
  return held == Qt::ControlModifier;
}

SidebarShortcut::SidebarShortcut(QObject* parent) : QObject(parent) {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

SidebarShortcut::~SidebarShortcut() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool SidebarShortcut::eventFilter(QObject* watched, QEvent* event) {
  // A key reaches the window first and is then passed on to its items; it
  // is looked at once, on its way into the window.
  if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow*>(watched)) return false;
  if (!isSidebarShortcut(*static_cast<QKeyEvent*>(event)) || !sidebar_) return false;
  sidebar_->toggle();
  return true;
}
