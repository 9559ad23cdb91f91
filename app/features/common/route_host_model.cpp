/*
 * Presents a route stack as list rows, one for each open route, bottom first. The model keeps its
 * own copy of the routes, shown_, and data() reads that copy and not the stack, so views see old
 * rows until sync() has announced each step. Every change of the stack runs sync(), which removes,
 * appends and then moves the top mark.
 */
#include "route_host_model.h"

#include <QColor>
#include <QDebug>

#include "route_type.h"

RouteHostModel::RouteHostModel(QObject* parent)
    : QAbstractListModel(parent), stack_(new RouteStack(makeRoute(RouteType::Home), this)) {
  shown_ = stack_->routes();
  connect(stack_, &RouteStack::changed, this, &RouteHostModel::sync);
}

RouteHostModel::~RouteHostModel() {
  // Done while the stack still exists, so the key is not left holding a stack that goes with this
  // model.
  if (key_) key_->detach(stack_);
}

void RouteHostModel::setNavigatorKey(NavigatorKey* key) {
  if (key_ == key) return;
  // The old key gives up the stack before the new one gets it; a null key only detaches.
  if (key_) key_->detach(stack_);
  key_ = key;
  if (key_) key_->attach(stack_);
  Q_EMIT changed();
}

void RouteHostModel::sync() {
  const QList<Route>& now = stack_->routes();
  // The id 0 stands for no top row. Example: 1, 2, 3 becoming 1, 3, 4 removes row 1, appends 4 as
  // row 2, and then tells rows 1 and 2, since the top went from 3 to 4.
  const quint64 oldTop = shown_.isEmpty() ? 0 : shown_.constLast().id;
  // Routes leave anywhere but only arrive on top, so removals then appends
  // turn the old rows into the new ones.
  for (qsizetype i = shown_.size() - 1; i >= 0; --i) {
    bool kept = false;
    for (const Route& r : now) kept = kept || r.id == shown_[i].id;
    if (kept) continue;
    // Going from the last row down, a removal never shifts the rows still to be looked at. Each is
    // announced alone, as the routes that left need not be neighbours.
    beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
    shown_.removeAt(i);
    endRemoveRows();
  }
  // With the removals done, shown_ is the beginning of the new list, so a larger size means
  // exactly the rows after it are new.
  if (now.size() > shown_.size()) {
    beginInsertRows({}, static_cast<int>(shown_.size()), static_cast<int>(now.size() - 1));
    shown_ = now;
    endInsertRows();
  }
  const quint64 newTop = shown_.isEmpty() ? 0 : shown_.constLast().id;
  if (oldTop != newTop) {
    for (int i = 0; i < shown_.size(); ++i) {
      if (shown_[i].id == oldTop || shown_[i].id == newTop) {
        Q_EMIT dataChanged(index(i), index(i), {TopRole});
      }
    }
  }
  Q_EMIT changed();
}

int RouteHostModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant RouteHostModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= shown_.size()) return {};
  const Route& r = shown_[index.row()];
  const std::optional<RouteType> type = routeTypeNamed(r.name);
  switch (role) {
    case RouteIdRole:
      return QVariant::fromValue(r.id);
    case KindRole:
      return static_cast<int>(r.kind);
    case NameRole:
      return r.name;
    case SourceRole:
      if (!type) {
        qWarning("route host: no view for route %s", qPrintable(r.name));
        return QUrl();
      }
      return routeSource(*type);
    case ArgumentsRole:
      return r.arguments;
    case BarrierRole:
      // An unknown type and an entry whose barrier is 0 both give alpha 0; the notifications
      // panel's 0x40000000 gives black at alpha 64 of 255.
      return type ? QColor::fromRgba(routeEntry(*type).barrier) : QColor(Qt::transparent);
    case TopRole:
      return index.row() == shown_.size() - 1;
    default:
      return {};
  }
}

QHash<int, QByteArray> RouteHostModel::roleNames() const {
  return {{RouteIdRole, "routeId"}, {KindRole, "kind"},           {NameRole, "name"},
          {SourceRole, "source"},   {ArgumentsRole, "arguments"}, {BarrierRole, "barrier"},
          {TopRole, "top"}};
}

bool RouteHostModel::dismissTop() {
  // The first route and pages are refused; only a panel, sheet or dialog on top is popped here.
  if (stack_->depth() <= 1 || stack_->top().kind == Routes::Kind::Page) return false;
  return stack_->pop();
}
