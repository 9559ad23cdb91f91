/*
 * Fetches an auth key through the store and turns it, with the server's label, into a shell
 * command to show and copy. create() checks the preconditions and starts run() detached; run()
 * fills key_ and server_, from which command() and expiryText() are worked out on each read. A
 * stored key stays for the model's life, so later calls to create() do nothing.
 */
#include "add_device_dialog_model.h"

#include <QRegularExpression>

#include "features/common/common_views.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/devices_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/mw_format.h"

namespace {

// An empty value fails the pattern because of the + and becomes '', so it still counts as an
// argument; it's becomes 'it'\''s'.
QString shellWord(const QString& value) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._~:/@%+=,-]+$"));
  if (plain.match(value).hasMatch()) return value;
  QString quoted = value;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

QString addDeviceCommand(const QString& server, const QString& key) {
  // Both values go in with one arg() call, so a %2 inside the server text is not replaced by the
  // key.
  return QStringLiteral("marrowind up --server %1 --auth-key %2")
      .arg(shellWord(server), shellWord(key));
}

AddDeviceDialogModel::AddDeviceDialogModel(QObject* parent) : StorePageModel(parent) {}

QString AddDeviceDialogModel::command() const {
  return key_ ? addDeviceCommand(server_, key_->key()) : QString();
}

QString AddDeviceDialogModel::expiryText() const {
  if (!key_) return {};
  const auto& l10n = AppLanguage::texts();
  return DevicesTexts::of(l10n).devShownOnce(
      mw::fmt::fmtIn(l10n, key_->expiresAt(), MwFormat::instance()->now()));
}

void AddDeviceDialogModel::create() {
  if (busy_.busy() || key_ || !store_) return;
  mw::common::runDetached(run(), "create auth key");
}

void AddDeviceDialogModel::copy() {
  if (key_) mw::common::runDetached(mw::common::copyToClipboard(this, command()), "copy");
}

QCoro::Task<> AddDeviceDialogModel::run() {
  const BusyState::Scope creating = busy_.begin(QStringLiteral("create"));
  const Liveness::Token alive = liveness_.token();
  QPointer<PruvelStore> store = store_;
  // Read before the wait, so the command carries the label that was current when the key was asked
  // for.
  const QString server = store->repository().serverLabel();
  std::exception_ptr failure;
  try {
    AuthKey key = co_await store->createAuthKey();
    if (!alive) co_return;
    // A keyless command would fail on the new device while looking done here.
    if (key.key().trimmed().isEmpty()) throw std::runtime_error("the server gave an empty key");
    key_ = std::move(key);
    server_ = server;
  } catch (...) {
    failure = std::current_exception();
  }
  // A failure skips the check inside the try, and the model may have gone during the wait.
  if (!alive) co_return;
  if (failure) Feedback::instance()->showSnack(describeError(failure), true);
}
