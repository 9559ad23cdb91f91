#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <optional>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The view-model of the phone exit page. The chosen exit is only a selection
// of the page (`selectedId`) until the bottom button applies it. The LAN
// switch's request runs as "lan".
class MobileExitScreenModel : public RequestPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString perAppSummary READ perAppSummary NOTIFY changed FINAL)
  Q_PROPERTY(bool noExits READ noExits NOTIFY changed FINAL)
  // The user's own exits, then the friends', each keyed by device id: name,
  // detail, latency, latencyTone, online, selected, semantics, hasCap,
  // capFraction, capText.
  Q_PROPERTY(KeyedListModel* ownExits READ ownExits CONSTANT FINAL)
  Q_PROPERTY(KeyedListModel* sharedExits READ sharedExits CONSTANT FINAL)
  // Keyed by share id: userName, avatar, line (styled text), today.
  Q_PROPERTY(KeyedListModel* usages READ usages CONSTANT FINAL)
  Q_PROPERTY(bool showLan READ showLan NOTIFY changed FINAL)
  Q_PROPERTY(bool lanAllowed READ lanAllowed NOTIFY changed FINAL)
  Q_PROPERTY(QString selectedId READ selectedIdText NOTIFY changed FINAL)
  Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed FINAL)
  Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed FINAL)
  // The button stops the exit in use (outline) rather than applying one.
  Q_PROPERTY(bool buttonStops READ buttonStops NOTIFY changed FINAL)

 public:
  explicit MobileExitScreenModel(QObject* parent = nullptr);

  QString perAppSummary() const;
  bool noExits() const;
  KeyedListModel* ownExits() const { return ownExits_; }
  KeyedListModel* sharedExits() const { return sharedExits_; }
  KeyedListModel* usages() const { return usages_; }
  bool showLan() const { return !lanDevices().isEmpty(); }
  bool lanAllowed() const;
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
  void languageChanged() override { update(); }
  // Brings the rows to the state and emits `changed()`.
  void update();
  void fillRows();
  void applyDefault();
  QList<ExitNode> exits() const;
  std::optional<ExitNode> selectedExit() const;
  bool inUse() const;
  // The devices of the user's own exit nodes (this device included).
  QList<Device> lanDevices() const;

  std::optional<QString> selectedId_;
  KeyedListModel* ownExits_;
  KeyedListModel* sharedExits_;
  KeyedListModel* usages_;
};
