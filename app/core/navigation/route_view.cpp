#include "core/navigation/route_view.h"

#include <QQuickWindow>

void RouteFrame::setStack(RouteStack* stack) {
  if (stack_ == stack) return;
  stack_ = stack;
  Q_EMIT changed();
}

void RouteFrame::setRouteId(quint64 id) {
  if (routeId_ == id) return;
  routeId_ = id;
  Q_EMIT changed();
}

void RouteFrame::setKind(int kind) {
  if (kind_ == kind) return;
  kind_ = kind;
  Q_EMIT changed();
}

void RouteFrame::setArguments(const QVariantMap& arguments) {
  if (arguments_ == arguments) return;
  arguments_ = arguments;
  Q_EMIT changed();
}

void RouteFrame::setCovered(bool covered) {
  if (covered_ == covered) return;
  covered_ = covered;
  if (covered) owed_ = true;
  Q_EMIT coveredChanged();
  // The host binds `enabled` to it, so the frame takes input again here.
  if (!covered) giveFocusBack();
}

void RouteFrame::itemChange(ItemChange change, const ItemChangeData& value) {
  FocusLayer::itemChange(change, value);
  if (change == ItemSceneChange) follow(value.window);
  // A dialog above an uncovered page closes: the page is on top again.
  if (change == ItemActiveFocusHasChanged && value.boolValue) giveFocusBack();
}

void RouteFrame::follow(QQuickWindow* window) {
  disconnect(focusWatch_);
  focusWatch_ = {};
  if (window)
    focusWatch_ =
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &RouteFrame::keepFocused);
}

void RouteFrame::keepFocused() {
  // While the focus is owed, what takes it inside (the frame's scope on
  // its way back) is not what the user left focused.
  if (owed_) return;
  QQuickItem* focused = window() ? window()->activeFocusItem() : nullptr;
  if (focused != nullptr && focused != this && isAncestorOf(focused)) focused_ = focused;
}

// A covered page is disabled, which may take the focus off its controls;
// back on top, the control the user left gets it again when it is still
// shown. The keyboard highlight is the window's, so its ring shows only
// after keyboard use.
void RouteFrame::giveFocusBack() {
  if (!owed_ || covered_ || !isEnabled() || !hasFocus() || window() == nullptr) return;
  owed_ = false;
  // The focus is in a route above, still shown (not one on its way out).
  if (RouteFrame* at = around(window()->activeFocusItem()); at && at != this && at->isEnabled())
    return;
  if (focused_ && isAncestorOf(focused_) && focused_->isVisible() && focused_->isEnabled()) {
    focused_->forceActiveFocus(Qt::OtherFocusReason);
    return;
  }
  // A control hidden meanwhile keeps its scope's focus: let go of it, so
  // the keys reach no control nobody sees and Tab starts from the page.
  QQuickItem* now = window()->activeFocusItem();
  if (now != nullptr && isAncestorOf(now) && !now->isVisible()) now->setFocus(false);
}

bool RouteFrame::close(const QVariant& result) {
  return stack_ && routeId_ != 0 && stack_->remove(routeId_, result);
}

RouteFrame* RouteFrame::around(QObject* object) {
  for (QObject* o = object; o != nullptr;) {
    if (auto* frame = qobject_cast<RouteFrame*>(o)) return frame;
    auto* item = qobject_cast<QQuickItem*>(o);
    o = item && item->parentItem() ? item->parentItem() : o->parent();
  }
  return nullptr;
}

RouteViewAttached::RouteViewAttached(QObject* attachee) : QObject(attachee), attachee_(attachee) {
  // The view is usually placed in its frame only after it is created.
  if (auto* item = qobject_cast<QQuickItem*>(attachee)) {
    connect(item, &QQuickItem::parentChanged, this, &RouteViewAttached::follow);
  }
}

void RouteViewAttached::follow() {
  frame_ = nullptr;
  Q_EMIT changed();
}

RouteFrame* RouteViewAttached::frame() const {
  if (!frame_) frame_ = RouteFrame::around(attachee_.data());
  return frame_.data();
}

quint64 RouteViewAttached::routeId() const {
  RouteFrame* f = frame();
  return f ? f->routeId() : 0;
}

QVariant RouteViewAttached::argument(const QString& name) const {
  RouteFrame* f = frame();
  return f ? f->arguments().value(name) : QVariant();
}

bool RouteViewAttached::close(const QVariant& result) {
  RouteFrame* f = frame();
  return f != nullptr && f->close(result);
}
