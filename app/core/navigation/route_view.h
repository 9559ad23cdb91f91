#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantMap>

#include "core/navigation/route_stack.h"
#include "ui/focus_layer.h"

// One route as the route host shows it: the barrier and the route's view
// live inside it. Views reach it through the RouteView attached type. A
// dialog's, sheet's or panel's frame holds the keyboard (`focusLayer`).
class RouteFrame : public FocusLayer {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(RouteStack* stack READ stack WRITE setStack NOTIFY changed FINAL)
  // QML numbers are doubles and the QML tools know no 64-bit integer type;
  // route ids count up from 1 and stay far below 2^53.
  Q_PROPERTY(double routeId READ routeNumber WRITE setRouteNumber NOTIFY changed FINAL)
  Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY changed FINAL)
  Q_PROPERTY(QVariantMap arguments READ arguments WRITE setArguments NOTIFY changed FINAL)
  // A page that stays on the stack stands above this route. The frame keeps
  // the control that had the focus in it and gives the focus back to it
  // once the route is uncovered and on top again.
  Q_PROPERTY(bool covered READ covered WRITE setCovered NOTIFY coveredChanged FINAL)

 public:
  // A focus scope, so the top route's view keeps the focus it asks for
  // (an autofocused field) while the frame itself takes the focus among the
  // routes.
  explicit RouteFrame(QQuickItem* parent = nullptr) : FocusLayer(parent) {}

  RouteStack* stack() const { return stack_.data(); }
  void setStack(RouteStack* stack);
  quint64 routeId() const { return routeId_; }
  void setRouteId(quint64 id);
  double routeNumber() const { return static_cast<double>(routeId_); }
  void setRouteNumber(double id) { setRouteId(static_cast<quint64>(id)); }
  int kind() const { return kind_; }
  void setKind(int kind);
  const QVariantMap& arguments() const { return arguments_; }
  void setArguments(const QVariantMap& arguments);
  bool covered() const { return covered_; }
  void setCovered(bool covered);

  // Removes this route with `result`; false when it is the first route or
  // no longer on the stack.
  Q_INVOKABLE bool close(const QVariant& result = QVariant());

  // The frame an object sits in: its nearest RouteFrame above it.
  static RouteFrame* around(QObject* object);

 Q_SIGNALS:
  void changed();
  void coveredChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void follow(QQuickWindow* window);
  void keepFocused();
  void giveFocusBack();

  QPointer<RouteStack> stack_;
  quint64 routeId_ = 0;
  int kind_ = 0;
  QVariantMap arguments_;
  bool covered_ = false;
  // Covered since the focus was last inside: the focus is owed back.
  bool owed_ = false;
  QPointer<QQuickItem> focused_;
  QMetaObject::Connection focusWatch_;
};

// What a route's view knows of its route, from anywhere inside it:
//     RouteView.argument("deviceId")
//     onTapped: RouteView.close(answer)    // the opener's future gets it
//     onBack: RouteView.close()            // nothing on the first route
// A view reads its arguments one way: a binding from each, by name, to the
// typed property that takes it, its view-model's (or the view's own, where
// its tests set it). A view-model that closes its view asks with
// closeRequested(result), which the view passes on:
//     RenameDeviceDialogModel { name: dialog.RouteView.argument("name") }
//     InviteDialogModel { onCloseRequested: result => dialog.RouteView.close(result) }
class RouteViewAttached : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(double routeId READ routeNumber NOTIFY changed FINAL)
  Q_PROPERTY(bool inRoute READ inRoute NOTIFY changed FINAL)

 public:
  explicit RouteViewAttached(QObject* attachee);

  quint64 routeId() const;
  double routeNumber() const { return static_cast<double>(routeId()); }
  bool inRoute() const { return frame() != nullptr; }

  // One argument of the route by name, undefined outside a route. A call,
  // so a binding from it to a typed property compiles ahead of time (a key
  // of an untyped map would be left to the interpreter). A call is not
  // re-read when the view moves: the route host's Loader puts the view in
  // its frame before the view's bindings run.
  Q_INVOKABLE QVariant argument(const QString& name) const;
  Q_INVOKABLE bool close(const QVariant& result = QVariant());

 Q_SIGNALS:
  void changed();

 private:
  RouteFrame* frame() const;
  void follow();

  QPointer<QObject> attachee_;
  mutable QPointer<RouteFrame> frame_;
};

class RouteView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("RouteView is an attached type: RouteView.close(result).")
  QML_ATTACHED(RouteViewAttached)

 public:
  static RouteViewAttached* qmlAttachedProperties(QObject* object) {
    return new RouteViewAttached(object);
  }
};
