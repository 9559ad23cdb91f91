#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// The view-model of the phone exit page. The chosen exit is only a selection
// of the page (`selectedId`) until the bottom button applies it.
class MobileExitModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString perAppSummary READ perAppSummary NOTIFY changed)
  Q_PROPERTY(bool noExits READ noExits NOTIFY changed)
  Q_PROPERTY(QVariantList ownExits READ ownExits NOTIFY changed)
  Q_PROPERTY(QVariantList sharedExits READ sharedExits NOTIFY changed)
  Q_PROPERTY(QVariantList usages READ usages NOTIFY changed)
  Q_PROPERTY(bool showLan READ showLan NOTIFY changed)
  Q_PROPERTY(bool lanAllowed READ lanAllowed NOTIFY changed)
  Q_PROPERTY(bool lanBusy READ lanBusy NOTIFY changed)
  Q_PROPERTY(QString selectedId READ selectedIdText NOTIFY changed)
  Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
  Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
  // The button stops the exit in use (outline) rather than applying one.
  Q_PROPERTY(bool buttonStops READ buttonStops NOTIFY changed)

 public:
  explicit MobileExitModel(QObject* parent = nullptr);

  QString perAppSummary() const;
  bool noExits() const;
  QVariantList ownExits() const { return exitRows(true); }
  QVariantList sharedExits() const { return exitRows(false); }
  QVariantList usages() const;
  bool showLan() const { return !lanDevices().isEmpty(); }
  bool lanAllowed() const;
  bool lanBusy() const { return lanBusy_; }
  const std::optional<QString>& selectedId() const { return selectedId_; }
  QString selectedIdText() const { return selectedId_.value_or(QString()); }
  QString buttonLabel() const;
  bool buttonEnabled() const { return selectedExit().has_value(); }
  bool buttonStops() const;

  // A tap on an exit row; an exit that is not online cannot be selected.
  Q_INVOKABLE void select(const QString& deviceId);
  Q_INVOKABLE void press();
  Q_INVOKABLE void stop(const QString& shareId);
  Q_INVOKABLE void toggleLan();
  Q_INVOKABLE void openPerApp();
  // Pull to refresh: the store's refresh, which never fails.
  Q_INVOKABLE void refresh();

  QCoro::Task<> runPress();
  QCoro::Task<> runStop(QString shareId);
  QCoro::Task<> runToggleLan();

 private:
  // Selects the default exit while nothing is selected.
  void rebuild() override;
  void languageChanged() override { Q_EMIT changed(); }
  // The rows carry the palette's colours.
  void themeChanged() override { Q_EMIT changed(); }
  void applyDefault();
  QList<ExitNode> exits() const;
  std::optional<ExitNode> selectedExit() const;
  bool inUse() const;
  QVariantList exitRows(bool mine) const;
  // The devices of the user's own exit nodes (this device included).
  QList<Device> lanDevices() const;

  std::optional<QString> selectedId_;
  bool lanBusy_ = false;
};
