/*
 * Turns changes of the route stack into row inserts, removals and data changes for a view. sync()
 * runs on the stack's changed signal and compares the stack with shown_, the rows as last shown,
 * which can hold extra pages whose ids are in leaving_ until release() drops them. covered_ runs
 * parallel to shown_ and remembers what was last announced, while data() works out the top and
 * covered states afresh.
 */
#include "core/navigation/route_host_model.h"

#include <QColor>
#include <QDebug>

#include "core/navigation/navigator.h"
#include "core/navigation/route_type.h"

RouteHostModel::RouteHostModel(QObject* parent)
    : QAbstractListModel(parent), stack_(new RouteStack(makeRoute(RouteType::Home), this)) {
  // The first row is set directly, before the connection exists; resize() fills covered_ with
  // false, which is right for a lone Home.
  shown_ = stack_->routes();
  covered_.resize(shown_.size());
  connect(stack_, &RouteStack::changed, this, &RouteHostModel::sync);
  Navigator::instance()->attachStack(stack_);
}

RouteHostModel::~RouteHostModel() {
  Navigator::instance()->detachStack(stack_);
}

void RouteHostModel::setHoldLeavingPages(bool hold) {
  if (holdLeaving_ == hold) return;
  holdLeaving_ = hold;
  if (!hold) {
    // Iterates over a copy, because release() removes ids from leaving_ during the loop.
    const QSet<quint64> ids = leaving_;
    for (quint64 id : ids) release(id);
  }
  Q_EMIT changed();
}

quint64 RouteHostModel::topId() const {
  // Leaving pages are skipped: with rows 1, 2, 3 and page 3 leaving, the top is 2.
  for (qsizetype i = shown_.size() - 1; i >= 0; --i) {
    if (!leaving_.contains(shown_[i].id)) return shown_[i].id;
  }
  return 0;
}

void RouteHostModel::announceTop(quint64 oldTop) {
  const quint64 newTop = topId();
  if (oldTop == newTop) return;
  for (int i = 0; i < shown_.size(); ++i) {
    if (shown_[i].id == oldTop || shown_[i].id == newTop) {
      Q_EMIT dataChanged(index(i), index(i), {TopRole});
    }
  }
}

// Only pages cover what is below them. With Home, a page and a dialog, Home is covered but the
// page is not; once that page is leaving, Home counts as uncovered and can be seen behind the
// exit.
bool RouteHostModel::covered(qsizetype row) const {
  for (qsizetype i = row + 1; i < shown_.size(); ++i)
    if (shown_[i].kind == Routes::Kind::Page && !leaving_.contains(shown_[i].id)) return true;
  return false;
}

void RouteHostModel::announceCovered() {
  covered_.resize(shown_.size());
  for (qsizetype i = 0; i < shown_.size(); ++i) {
    const bool now = covered(i);
    if (covered_[i] == now) continue;
    covered_[i] = now;
    Q_EMIT dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)), {CoveredRole});
  }
}

void RouteHostModel::removeRow(qsizetype row) {
  beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
  // The id must be read before removeAt() below shifts the rows.
  leaving_.remove(shown_[row].id);
  shown_.removeAt(row);
  if (row < covered_.size()) covered_.removeAt(row);
  endRemoveRows();
}

void RouteHostModel::sync() {
  const QList<Route>& now = stack_->routes();
  // Taken before the rows change, so that announceTop() can tell whether the top has moved.
  const quint64 oldTop = topId();
  QSet<quint64> onStack;
  for (const Route& r : now) onStack.insert(r.id);
  // Routes leave anywhere: leavers go (or stay for their exit). Newcomers
  // stand where the stack has them, below the first route above them that
  // is shown already.
  for (qsizetype i = shown_.size() - 1; i >= 0; --i) {
    // Going from the last row down keeps the rows still to be visited in place when one is
    // removed.
    const Route& r = shown_[i];
    if (onStack.contains(r.id) || leaving_.contains(r.id)) continue;
    if (holdLeaving_ && r.kind == Routes::Kind::Page) {
      leaving_.insert(r.id);
      Q_EMIT dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)), {LeavingRole});
    } else {
      removeRow(i);
    }
  }
  const auto rowOf = [this](quint64 id) -> qsizetype {
    for (qsizetype row = 0; row < shown_.size(); ++row)
      if (shown_[row].id == id) return row;
    return -1;
  };
  // Stack 1, 5, 2 over rows 1, 2 puts route 5 at row 1, where route 2 stood. A newcomer with no
  // shown route above it goes to the end, so several pushed at once keep their order.
  for (qsizetype i = 0; i < now.size(); ++i) {
    if (rowOf(now[i].id) >= 0) continue;
    qsizetype row = shown_.size();
    for (qsizetype above = i + 1; above < now.size(); ++above) {
      if (const qsizetype at = rowOf(now[above].id); at >= 0) {
        row = at;
        break;
      }
    }
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
    shown_.insert(row, now[i]);
    // Starts as false, which announceCovered() corrects below if a page already stands above the
    // new row.
    covered_.insert(std::min(row, covered_.size()), false);
    endInsertRows();
  }
  announceTop(oldTop);
  announceCovered();
  Q_EMIT changed();
}

void RouteHostModel::release(quint64 routeId) {
  // Ignores a route that is still on the stack and a second release of the same page.
  if (!leaving_.contains(routeId)) return;
  for (qsizetype i = 0; i < shown_.size(); ++i) {
    if (shown_[i].id == routeId) {
      removeRow(i);
      break;
    }
  }
  // No other row needs an update, since a leaving page counted neither as top nor as cover.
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
      // A route pushed by name (not through makeRoute) is completed here.
      return type ? routeArguments(*type, r.arguments) : r.arguments;
    case BarrierRole:
      return type ? QColor::fromRgba(routeEntry(*type).barrier) : QColor(Qt::transparent);
    case TopRole:
      return r.id == topId();
    case LeavingRole:
      return leaving_.contains(r.id);
    case CoveredRole:
      return covered(index.row());
    default:
      return {};
  }
}

QHash<int, QByteArray> RouteHostModel::roleNames() const {
  // Named apart from the route frame's own properties (routeId, kind,
  // arguments), so the frame takes each as a required property.
  return {{RouteIdRole, "routeNumber"},      {KindRole, "routeKind"},
          {NameRole, "routeName"},           {SourceRole, "routeSource"},
          {ArgumentsRole, "routeArguments"}, {BarrierRole, "routeBarrier"},
          {TopRole, "routeOnTop"},           {LeavingRole, "routeLeaving"},
          {CoveredRole, "routeCovered"}};
}

bool RouteHostModel::dismissTop() {
  if (stack_->depth() <= 1 || stack_->top().kind == Routes::Kind::Page) return false;
  return stack_->pop();
}
