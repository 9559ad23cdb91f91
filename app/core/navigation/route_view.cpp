#include "core/navigation/route_view.h"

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
