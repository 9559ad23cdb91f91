#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QSet>

#include "core/navigation/route_stack.h"

// The app's route stack as the QML route host shows it: it creates the one
// RouteStack (its first route is Home), attaches it to the Navigator while
// it lives (so view-models open routes on it and the controller pops it on
// sign-out) and lists its routes by id, so a push adds one row and a pop
// removes one, and the views of the routes that stay are kept.
class RouteHostModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(RouteStack* stack READ stack CONSTANT FINAL)
  Q_PROPERTY(int count READ count NOTIFY changed FINAL)
  // Pages that leave the stack stay as rows, marked leaving, until the host
  // has played their exit and calls `release` (the host binds this to
  // whether animations are allowed).
  Q_PROPERTY(
      bool holdLeavingPages READ holdLeavingPages WRITE setHoldLeavingPages NOTIFY changed FINAL)

 public:
  enum Role {
    RouteIdRole = Qt::UserRole + 1,
    KindRole,
    NameRole,
    SourceRole,
    ArgumentsRole,
    // The route's own barrier colour; transparent: the palette's.
    BarrierRole,
    TopRole,
    // Off the stack already; shown only for its exit.
    LeavingRole,
    // A page that stays on the stack stands above it: it is out of sight,
    // and out of the keyboard's reach.
    CoveredRole,
  };
  Q_ENUM(Role)

  explicit RouteHostModel(QObject* parent = nullptr);
  ~RouteHostModel() override;

  RouteStack* stack() const { return stack_; }
  int count() const { return static_cast<int>(shown_.size()); }
  bool holdLeavingPages() const { return holdLeaving_; }
  void setHoldLeavingPages(bool hold);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Closes the top route unless it is the first or a page (Escape).
  Q_INVOKABLE bool dismissTop();
  // Drops the row of a page that has left the stack.
  void release(quint64 routeId);
  // The same for QML, which holds a route's id as a number (RouteView.routeId).
  Q_INVOKABLE void releaseNumber(double routeId) { release(static_cast<quint64>(routeId)); }

 Q_SIGNALS:
  void changed();

 private:
  void sync();
  void removeRow(qsizetype row);
  void announceTop(quint64 oldTop);
  void announceCovered();
  quint64 topId() const;
  bool covered(qsizetype row) const;

  RouteStack* stack_;
  // The routes as the rows show them, in stack order.
  QList<Route> shown_;
  QSet<quint64> leaving_;
  QList<bool> covered_;
  bool holdLeaving_ = false;
};
