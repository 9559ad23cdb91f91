#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <optional>

#include "core/local/public_ip.h"
#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "exit_helpers.h"
#include "exit_rows.h"
#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The view-model of the desktop exit page and its app rules card. Routing
// state is read from the store's local node on every change; the page's own
// state is the open rule row, whether the first rule was opened, the last
// public-address check and whether one runs. Routes travel as route keys
// ("direct", "block", "via:" + device id).
class DesktopExitScreenModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(ExitChoices::ExitChoice mode READ mode NOTIFY changed FINAL)
  // The mode switch's segments: Off, Whole device, Per app.
  Q_PROPERTY(KeyedListModel* modes READ modes CONSTANT FINAL)
  // Keyed by device id: name, detail, latency, latencyTone, statusTone,
  // online, selected.
  Q_PROPERTY(KeyedListModel* exits READ exits CONSTANT FINAL)
  // Keyed by share id: userName, avatar, line (styled text), today.
  Q_PROPERTY(KeyedListModel* usages READ usages CONSTANT FINAL)
  // Keyed by app id: name, process, monogram, background, foreground, route
  // (a routeLook), via, killSwitch, rate, rateTone, expanded, killLabel,
  // removeLabel.
  Q_PROPERTY(KeyedListModel* rules READ rules CONSTANT FINAL)
  Q_PROPERTY(RouteLook defaultRule READ defaultRule NOTIFY changed FINAL)
  // The inline route options of the open row (rule or default), keyed by
  // route key: title, titleTone, hasDot, dotTone, trailing, trailingTone,
  // borderTone, selected.
  Q_PROPERTY(KeyedListModel* openOptions READ openOptions CONSTANT FINAL)
  Q_PROPERTY(QString openOptionsLabel READ openOptionsLabel NOTIFY changed FINAL)
  Q_PROPERTY(QString rulesCount READ rulesCount NOTIFY changed FINAL)
  // The rules table's headers before its actions column, keyed app, route,
  // killSwitch, now: label, flex (the share of the width the actions column
  // leaves, out of 685).
  Q_PROPERTY(KeyedListModel* columns READ columns CONSTANT FINAL)
  // The open row is the default route's.
  Q_PROPERTY(bool defaultExpanded READ defaultExpanded NOTIFY changed FINAL)
  Q_PROPERTY(bool seeded READ seeded NOTIFY changed FINAL)
  Q_PROPERTY(bool checking READ checking NOTIFY changed FINAL)
  Q_PROPERTY(bool showIpRows READ showIpRows NOTIFY changed FINAL)
  // Keyed by the group's exit ("direct", "block" or a device id; the last
  // row "_default"): label, address, addressTone.
  Q_PROPERTY(KeyedListModel* ipRows READ ipRows CONSTANT FINAL)

 public:
  explicit DesktopExitScreenModel(QObject* parent = nullptr);

  ExitChoice mode() const;
  KeyedListModel* modes() const { return modes_; }
  KeyedListModel* exits() const { return exits_; }
  KeyedListModel* usages() const { return usages_; }
  KeyedListModel* rules() const { return rules_; }
  RouteLook defaultRule() const;
  KeyedListModel* openOptions() const { return openOptions_; }
  QString openOptionsLabel() const;
  QString rulesCount() const;
  KeyedListModel* columns() const { return columns_; }
  const std::optional<QString>& expandedId() const { return expandedId_; }
  bool defaultExpanded() const;
  bool seeded() const { return seeded_; }
  bool checking() const { return checking_.busy(); }
  bool showIpRows() const;
  KeyedListModel* ipRows() const { return ipRows_; }
  const std::optional<PublicIps>& publicIps() const { return publicIps_; }

  // The mode switch; every tap counts, also on the selected segment.
  void pickMode(ExitChoice mode);
  // QML form: a number that is no ExitChoice does nothing.
  Q_INVOKABLE void pickMode(int mode);
  // A whole-device row; an exit that is not online (or not offered) does
  // nothing.
  Q_INVOKABLE void chooseExit(const QString& deviceId);
  Q_INVOKABLE void checkIps();
  // Asks first, then revokes the share.
  Q_INVOKABLE void stop(const QString& shareId);

  Q_INVOKABLE void toggleRow(const QString& appId);
  Q_INVOKABLE void toggleDefault();
  // A pick in the open options of that rule, or of the everything-else row.
  Q_INVOKABLE void pickRoute(const QString& appId, const QString& routeKey);
  Q_INVOKABLE void pickDefaultRoute(const QString& routeKey);
  Q_INVOKABLE void toggleKillSwitch(const QString& appId);
  Q_INVOKABLE void removeRule(const QString& appId);
  // "Pick from running apps" (false) and "Add app" (true).
  Q_INVOKABLE void addApp(bool installed);

  // The same work as the invokables, awaitable for tests.
  QCoro::Task<> runCheckIps();
  QCoro::Task<> runStop(QString shareId);
  QCoro::Task<> runAddApp(bool installed);

 private:
  // Seeds the open rule row from the store's first rule.
  void rebuild() override;
  void languageChanged() override { update(); }
  void storeReplaced() override;
  void seed();
  // Brings the rows to the state and emits `changed()`.
  void update();
  void fillRows();
  LocalNode* node() const;
  void run(QCoro::Task<> task, const char* what);

  std::optional<QString> expandedId_;
  bool seeded_ = false;
  bool checked_ = false;  // the check of the page's opening was started
  BusyState checking_{[this] { Q_EMIT changed(); }};
  std::optional<PublicIps> publicIps_;
  KeyedListModel* modes_;
  KeyedListModel* exits_;
  KeyedListModel* usages_;
  KeyedListModel* rules_;
  KeyedListModel* openOptions_;
  KeyedListModel* ipRows_;
  KeyedListModel* columns_;
};
