#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

#include "core/navigation/route.h"

// The app's one navigator: pages, dialogs, sheets and panels above a first
// route that never leaves. The QML host renders it (through RouteHostModel's
// rows, not the routes themselves); everything else pushes and pops through
// it. Only the UI thread touches it.
class RouteStack : public QObject {
  Q_OBJECT
  Q_PROPERTY(int depth READ depth NOTIFY changed FINAL)
  // The top route's id, as RouteFrame gives its own (a QML number).
  Q_PROPERTY(double topRouteId READ topRouteId NOTIFY changed FINAL)

 public:
  explicit RouteStack(Route first, QObject* parent = nullptr);

  const QList<Route>& routes() const { return routes_; }
  int depth() const { return static_cast<int>(routes_.size()); }
  const Route& top() const { return routes_.constLast(); }
  double topRouteId() const { return static_cast<double>(top().id); }

  // The id of the new route.
  quint64 push(Route route);
  // `kind`: a Routes::Kind; another value pushes nothing and gives 0.
  Q_INVOKABLE quint64 push(int kind, const QString& name, const QVariantMap& arguments = {});
  // Closes the top route; false (and nothing closed) at the first route.
  Q_INVOKABLE bool pop(const QVariant& result = {});
  // Closes every route above the first one, topmost first.
  Q_INVOKABLE void popToFirst();
  // Closes one route wherever it is; false when it is not on the stack or
  // is the first route.
  Q_INVOKABLE bool remove(quint64 id, const QVariant& result = {});
  // Puts a route at `position` (1 = right above the first route, clamped to
  // the top), under the routes that stand there; the id of the new route.
  quint64 insert(qsizetype position, Route route);

 Q_SIGNALS:
  void changed();
  // After the route has left the stack; `result` is what its closer gave.
  void closed(quint64 id, const QVariant& result);

 private:
  QList<Route> routes_;
  quint64 nextId_ = 1;
};
