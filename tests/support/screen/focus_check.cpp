#include "focus_check.h"

#include <private/qquickitem_p.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <functional>

#include "item_report.h"
#include "layout_check.h"

namespace focuscheck {
namespace {

QString nameOf(const QQuickItem* item) {
  if (item == nullptr) return QStringLiteral("nothing");
  QString label = item->property("semanticsLabel").toString();
  if (label.isEmpty()) label = item->property("label").toString();
  if (label.isEmpty()) label = item->property("title").toString();
  return screencheck::reportName(item, item->property("text").toString(), label);
}

bool inside(const QQuickItem* layer, const QQuickItem* item) {
  return item != nullptr && (item == layer || layer->isAncestorOf(item));
}

bool isField(const QQuickItem* item) {
  return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
         !item->property("readOnly").toBool() && item->isEnabled();
}

// Depth first in the order the focus chain takes, over what is shown.
void eachShown(QQuickItem* item, const std::function<bool(QQuickItem*)>& visit) {
  std::function<bool(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (!at->isVisible() || at->opacity() <= 0) return true;
    if (!visit(at)) return false;
    for (QQuickItem* child : at->childItems())
      if (!walk(child)) return false;
    return true;
  };
  walk(item);
}

QQuickItem* firstField(QQuickItem* layer) {
  QQuickItem* found = nullptr;
  eachShown(layer, [&](QQuickItem* item) {
    if (isField(item)) found = item;
    return found == nullptr;
  });
  return found;
}

int tabStops(QQuickItem* layer) {
  int n = 0;
  eachShown(layer, [&](QQuickItem* item) {
    if (item->activeFocusOnTab() && item->isEnabled()) ++n;
    return true;
  });
  return n;
}

QQuickItem* primaryOf(QQuickItem* layer) {
  QQuickItem* found = nullptr;
  eachShown(layer, [&](QQuickItem* item) {
    auto* primary = item->property("primaryAction").value<QQuickItem*>();
    if (primary != nullptr && primary->isVisible() && primary->isEnabled()) found = primary;
    return found == nullptr;
  });
  return found;
}

void key(QQuickWindow* window, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent down(QEvent::KeyPress, code, modifiers);
  QCoreApplication::sendEvent(window, &down);
  QKeyEvent up(QEvent::KeyRelease, code, modifiers);
  QCoreApplication::sendEvent(window, &up);
}

}  // namespace

QQuickItem* topLayer(QQuickWindow* window) {
  QQuickItem* root = window->contentItem();
  QQuickItem* popup = nullptr;
  for (QQuickItem* child : root->childItems()) {
    if (!child->inherits("QQuickOverlay")) continue;
    for (QQuickItem* item : QQuickItemPrivate::get(child)->paintOrderChildItems()) {
      if (!item->isVisible() || !item->inherits("QQuickPopupItem")) continue;
      if (item->parent() && item->parent()->inherits("QQuickToolTip")) continue;
      popup = item;
    }
  }
  if (popup != nullptr) return popup;
  QQuickItem* top = nullptr;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (!item->isVisible() || item->opacity() <= 0) return;
    if (item->property("focusLayer").toBool()) top = item;
    for (QQuickItem* child : QQuickItemPrivate::get(item)->paintOrderChildItems()) walk(child);
  };
  walk(root);
  return top;
}

QList<Fault> check(QQuickWindow* window) {
  QList<Fault> faults;
  QQuickItem* layer = topLayer(window);
  if (layer == nullptr) return faults;
  const QString name = nameOf(layer);

  QQuickItem* focused = window->activeFocusItem();
  QQuickItem* field = firstField(layer);
  if (!inside(layer, focused)) {
    faults.append(
        {Kind::Focus,
         QStringLiteral("focus: %1 has the focus while %2 is open").arg(nameOf(focused), name)});
  } else if (field != nullptr && !inside(field, focused)) {
    faults.append({Kind::Focus, QStringLiteral("focus: %1 opens with the focus on %2, not on its "
                                               "first field %3")
                                    .arg(name, nameOf(focused), nameOf(field))});
  }

  // Once round the layer and a step further, each way, from inside it.
  if (!inside(layer, window->activeFocusItem())) layer->forceActiveFocus(Qt::TabFocusReason);
  const int steps = tabStops(layer) + 1;
  for (const bool forward : {true, false}) {
    for (int i = 0; i < steps; ++i) {
      QQuickItem* from = window->activeFocusItem();
      if (forward)
        key(window, Qt::Key_Tab);
      else
        key(window, Qt::Key_Backtab, Qt::ShiftModifier);
      QQuickItem* to = window->activeFocusItem();
      if (inside(layer, to) || !inside(layer, from)) continue;
      faults.append(
          {Kind::Tab, QStringLiteral("tab: %1 from %2 leaves %3 for %4")
                          .arg(forward ? "Tab" : "Shift+Tab", nameOf(from), name, nameOf(to))});
      break;
    }
    // The other way starts inside again.
    if (!inside(layer, window->activeFocusItem())) layer->forceActiveFocus(Qt::TabFocusReason);
  }

  // Escape from where the layer opened with the focus, or from the layer.
  if (inside(layer, focused))
    focused->forceActiveFocus(Qt::TabFocusReason);
  else
    layer->forceActiveFocus(Qt::TabFocusReason);
  const QPointer<QQuickItem> before = layer;
  key(window, Qt::Key_Escape);
  layoutcheck::settleShown(2000);
  if (before && before->isVisible() && topLayer(window) == before.data())
    faults.append({Kind::Escape, QStringLiteral("escape: Escape leaves %1 open").arg(name)});
  return faults;
}

bool isForm(QQuickWindow* window) {
  QQuickItem* layer = topLayer(window);
  return layer != nullptr && firstField(layer) != nullptr && primaryOf(layer) != nullptr;
}

QList<Fault> checkEnter(QQuickWindow* window) {
  QList<Fault> faults;
  QQuickItem* layer = topLayer(window);
  if (layer == nullptr) return faults;
  QQuickItem* field = firstField(layer);
  QQuickItem* primary = primaryOf(layer);
  if (field == nullptr || primary == nullptr) return faults;
  const char* signal =
      primary->metaObject()->indexOfSignal("tapped()") >= 0 ? SIGNAL(tapped()) : SIGNAL(clicked());
  QSignalSpy acted(primary, signal);
  field->forceActiveFocus(Qt::TabFocusReason);
  key(window, Qt::Key_Return);
  if (acted.isEmpty())
    faults.append({Kind::Enter, QStringLiteral("enter: Enter in %1 does not activate %2 of %3")
                                    .arg(nameOf(field), nameOf(primary), nameOf(layer))});
  return faults;
}

QString describe(const QList<Fault>& faults) {
  QStringList lines;
  for (const Fault& f : faults) lines << f.line;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace focuscheck
