#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"

// One changed value of a suggestion: the field's name and its chips before
// and after ("− on", "+ 9.9.9.9"), each list empty when the field was unset.
struct DnsSuggestionDiff {
  Q_GADGET
  QML_VALUE_TYPE(dnsSuggestionDiff)
  Q_PROPERTY(QString label MEMBER label FINAL)
  Q_PROPERTY(QStringList before MEMBER before FINAL)
  Q_PROPERTY(QStringList after MEMBER after FINAL)

 public:
  QString label;
  QStringList before;
  QStringList after;
  friend bool operator==(const DnsSuggestionDiff&, const DnsSuggestionDiff&) = default;
};

// The DNS screen: the user's settings card (Mesh DNS switch, the value
// groups, Edit, Restore previous, Share my DNS) and friends' suggestions with
// their differences and Apply / Dismiss. Edit and "Share my DNS" open their
// dialogs as routes; `busyKey` names the control whose request runs.
class DnsScreenModel : public RequestPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasDns READ hasDns NOTIFY changed FINAL)
  Q_PROPERTY(bool magicDns READ magicDns NOTIFY changed FINAL)
  Q_PROPERTY(QString meshHint READ meshHint NOTIFY changed FINAL)
  Q_PROPERTY(QStringList nameservers READ nameservers NOTIFY changed FINAL)
  Q_PROPERTY(QStringList searchDomains READ searchDomains NOTIFY changed FINAL)
  Q_PROPERTY(QStringList splitDns READ splitDns NOTIFY changed FINAL)
  Q_PROPERTY(bool backupAvailable READ backupAvailable NOTIFY changed FINAL)
  Q_PROPERTY(bool canShare READ canShare NOTIFY changed FINAL)
  Q_PROPERTY(bool noSuggestions READ noSuggestions NOTIFY changed FINAL)
  // Rows keyed by suggestion id: name, avatar, title, ago, diffs (a list of
  // DnsSuggestionDiff).
  Q_PROPERTY(KeyedListModel* suggestions READ suggestions CONSTANT FINAL)

 public:
  explicit DnsScreenModel(QObject* parent = nullptr);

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

  // Sends the opposite of the switch as it is shown.
  Q_INVOKABLE void toggleMagicDns();
  // The "Edit DNS" dialog, which saves on its own.
  Q_INVOKABLE void edit();
  Q_INVOKABLE void restore();
  // "Pick a friend", then the settings go to the friend picked.
  Q_INVOKABLE void share();
  Q_INVOKABLE void apply(const QString& suggestionId);
  Q_INVOKABLE void dismiss(const QString& suggestionId);
  Q_INVOKABLE void refresh();

  QCoro::Task<> toggleTask();
  QCoro::Task<> restoreTask();
  QCoro::Task<> shareTask();
  // Sends the settings to the friend `userId`; nothing for one not in the store.
  QCoro::Task<> sendTo(QString userId);
  QCoro::Task<> applyTask(QString suggestionId);
  QCoro::Task<> dismissTask(QString suggestionId);

 private:
  void rebuild() override;
  // A refresh that left the DNS as it was moves no row and tells the page
  // nothing.
  void followStore() override;
  void rebuildRows();
  QVariantList outputs() const;

  KeyedListModel* suggestions_;
};
