#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// The DNS screen: the user's settings card (Mesh DNS switch, the value
// groups, Edit, Restore previous, Share my DNS) and friends' suggestions with
// their differences and Apply / Dismiss. The Edit and "Pick a friend"
// dialogs are open while `editing` / `pickingFriend` are set; `busyKey`
// names the control whose request runs.
class DnsPageModel : public RequestPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasDns READ hasDns NOTIFY changed)
  Q_PROPERTY(bool magicDns READ magicDns NOTIFY changed)
  Q_PROPERTY(QString meshHint READ meshHint NOTIFY changed)
  Q_PROPERTY(QStringList nameservers READ nameservers NOTIFY changed)
  Q_PROPERTY(QStringList searchDomains READ searchDomains NOTIFY changed)
  Q_PROPERTY(QStringList splitDns READ splitDns NOTIFY changed)
  Q_PROPERTY(bool backupAvailable READ backupAvailable NOTIFY changed)
  Q_PROPERTY(bool canShare READ canShare NOTIFY changed)
  Q_PROPERTY(bool noSuggestions READ noSuggestions NOTIFY changed)
  // Rows: name, avatar, title, ago, diffs (maps {label, before, after}, the
  // chips as texts).
  Q_PROPERTY(KeyedListModel* suggestions READ suggestions CONSTANT)
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(QString editNameservers READ editNameservers NOTIFY changed)
  Q_PROPERTY(QString editSearchDomains READ editSearchDomains NOTIFY changed)
  Q_PROPERTY(bool pickingFriend READ pickingFriend NOTIFY changed)
  // Rows keyed by user id: name, avatar, online.
  Q_PROPERTY(KeyedListModel* friendChoices READ friendChoices CONSTANT)

 public:
  static constexpr int kFieldMaxLength = 400;

  explicit DnsPageModel(QObject* parent = nullptr);

  bool hasDns() const { return store_ && store_->dns().has_value(); }
  bool magicDns() const { return hasDns() && store_->dns()->config().magicDns(); }
  QString meshHint() const;
  QStringList nameservers() const;
  QStringList searchDomains() const;
  QStringList splitDns() const;
  bool backupAvailable() const { return hasDns() && store_->dns()->backupAvailable(); }
  bool canShare() const { return store_ && !store_->friends().isEmpty(); }
  bool noSuggestions() const { return suggestions_->count() == 0; }
  KeyedListModel* suggestions() const { return suggestions_; }
  bool editing() const { return editing_; }
  const QString& editNameservers() const { return editNameservers_; }
  const QString& editSearchDomains() const { return editSearchDomains_; }
  bool pickingFriend() const { return picking_; }
  KeyedListModel* friendChoices() const { return friendChoices_; }

  // Sends the opposite of the switch as it is shown.
  Q_INVOKABLE void toggleMagicDns();
  Q_INVOKABLE void edit();
  // Save: the typed texts become the lists; nothing else changes.
  Q_INVOKABLE void saveEdit(const QString& nameservers, const QString& searchDomains);
  Q_INVOKABLE void cancelEdit();
  Q_INVOKABLE void restore();
  Q_INVOKABLE void share();
  Q_INVOKABLE void pickFriend(const QString& userId);
  Q_INVOKABLE void cancelPick();
  Q_INVOKABLE void apply(const QString& suggestionId);
  Q_INVOKABLE void dismiss(const QString& suggestionId);
  Q_INVOKABLE void refresh();

  QCoro::Task<> toggleTask();
  QCoro::Task<> saveTask(QString nameservers, QString searchDomains);
  QCoro::Task<> restoreTask();
  QCoro::Task<> pickTask(QString userId);
  QCoro::Task<> applyTask(QString suggestionId);
  QCoro::Task<> dismissTask(QString suggestionId);

 private:
  void rebuild() override;

  bool editing_ = false;
  QString editNameservers_;
  QString editSearchDomains_;
  bool picking_ = false;
  KeyedListModel* suggestions_;
  KeyedListModel* friendChoices_;
};
