#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "exit_helpers.h"
#include "exit_rows.h"
#include "features/common/store_page_model.h"

// The view-model of the phone per-app exit page: the mode control (off
// shows as per app), the search over the rules, each rule's route chip,
// the route of everything else and the kill switch of all rules.
class MobileExitAppsScreenModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed FINAL)
  // The selected segment: whole device or per app (off shows as per app).
  Q_PROPERTY(ExitChoices::ExitChoice mode READ mode NOTIFY changed FINAL)
  // The segments: Whole device, Per app.
  Q_PROPERTY(KeyedListModel* modes READ modes CONSTANT FINAL)
  // The rules the search finds, keyed by app id: name, monogram,
  // background, foreground, rate, rateTone, chip (a routeLook).
  Q_PROPERTY(KeyedListModel* rules READ rules CONSTANT FINAL)
  Q_PROPERTY(RouteLook defaultChip READ defaultChip NOTIFY changed FINAL)
  Q_PROPERTY(QString everythingElseSubtitle READ everythingElseSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(bool killSwitchOn READ killSwitchOn NOTIFY changed FINAL)

 public:
  explicit MobileExitAppsScreenModel(QObject* parent = nullptr);

  const QString& query() const { return query_; }
  void setQuery(const QString& query);

  ExitChoice mode() const;
  KeyedListModel* modes() const { return modes_; }
  KeyedListModel* rules() const { return rules_; }
  RouteLook defaultChip() const;
  QString everythingElseSubtitle() const;
  bool killSwitchOn() const;

  // A tap on a segment (also the selected one): whole device, or per app
  // for any other choice.
  void pickMode(ExitChoice mode);
  // QML form: a number that is no ExitChoice does nothing.
  Q_INVOKABLE void pickMode(int mode);
  // Opens the route sheet for that rule, or for everything else, and applies
  // what comes back.
  Q_INVOKABLE void chooseRoute(const QString& appId);
  Q_INVOKABLE void chooseDefaultRoute();
  Q_INVOKABLE void toggleKillSwitches();
  Q_INVOKABLE void addApps();

  QCoro::Task<> runChooseRoute(QString appId);
  QCoro::Task<> runAddApps();

 private:
  void rebuild() override;
  void fillRows();

  QString query_;
  KeyedListModel* modes_;
  KeyedListModel* rules_;
};
