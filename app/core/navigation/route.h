#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace Routes {
Q_NAMESPACE
// How a route is shown. QML reads enumerators that start with a capital
// letter only (Routes.Dialog).
enum class Kind { Page, Dialog, Sheet, Panel };
Q_ENUM_NS(Kind)
}  // namespace Routes

// One entry of the app's route stack: what the QML host shows and how.
class Route {
  Q_GADGET
  Q_PROPERTY(quint64 id MEMBER id FINAL)
  Q_PROPERTY(Routes::Kind kind MEMBER kind FINAL)
  Q_PROPERTY(QString name MEMBER name FINAL)
  Q_PROPERTY(QVariantMap arguments MEMBER arguments FINAL)

 public:
  using Kind = Routes::Kind;

  // Given by the stack when the route is pushed; unique for its life.
  quint64 id = 0;
  Kind kind = Kind::Page;
  // The view to build: a QML type name of the app's modules.
  QString name;
  QVariantMap arguments;
};

Q_DECLARE_METATYPE(Route)
