#include "edit_dns_dialog_model.h"

#include "dns_rules.h"
#include "features/common/run_detached.h"
#include "ui/feedback.h"

void EditDnsDialogModel::setNameservers(const QString& text) {
  if (nameservers_ == text) return;
  nameservers_ = text;
  Q_EMIT changed();
}

void EditDnsDialogModel::setSearchDomains(const QString& text) {
  if (searchDomains_ == text) return;
  searchDomains_ = text;
  Q_EMIT changed();
}

void EditDnsDialogModel::rebuild() {
  if (!started_ && store_ && store_->dns()) {
    const DnsConfig& config = store_->dns()->config();
    nameservers_ = config.nameservers().join(QStringLiteral(", "));
    searchDomains_ = config.searchDomains().join(QStringLiteral(", "));
    started_ = true;
  }
  Q_EMIT changed();
}

QCoro::Task<> EditDnsDialogModel::saveTask() {
  if (busy_.busy() || !store_ || !store_->dns()) co_return;
  // The rest of the settings as they are now, not as they were at opening.
  const DnsConfig next = store_->dns()->config().copyWith(
      std::nullopt, mw::dns::splitValues(nameservers_.left(kFieldMaxLength)),
      mw::dns::splitValues(searchDomains_.left(kFieldMaxLength)));
  errorText_.clear();
  BusyState::Scope saving = busy_.begin(QStringLiteral("save"));
  const Liveness::Token alive = liveness_.token();
  QString failure;
  try {
    auto call = store_->setDns(next);
    co_await std::move(call);
    if (!alive) co_return;
    // The dialog leaves with its button still showing the save.
    saving.dismiss();
    // The view may go with the dialog: nothing of this object is touched after.
    Q_EMIT closeRequested(true);
    co_return;
  } catch (...) {
    failure = describeError(std::current_exception());
  }
  if (!alive) co_return;
  errorText_ = failure;
  saving.end();
}

void EditDnsDialogModel::save() {
  mw::common::runDetached(saveTask(), "save DNS settings");
}
