/*
 * Backs the phone share sheet: it turns the share draft into short row texts and friend bubbles,
 * and applies what the LAN and cap pickers return. The two pickers work alike: a guard method
 * starts a coroutine, which opens a route with the current choice, waits, and passes a real answer
 * to the matching apply method. A picker that returns nothing leaves the draft as it was. Draft
 * changes go through edit(), and rebuild() refills the bubbles before the base class does its
 * part.
 */
#include "mobile_share_sheet_model.h"

#include "share_cap_dialog_model.h"

#include "core/navigation/navigator.h"
#include "l10n/app_language.h"
#include "l10n/gen/share_texts.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

namespace {

// Kept out of the coroutines below: g++ 12 cannot keep these initialisers in
// a coroutine frame.
void warnPickerFailed(const char* what) {
  qWarning("share sheet: the %s failed", what);
}

// The picker lists the LAN devices of the store's detail of the device, as
// lanDevices() does.
QVariantMap lanPickerArguments(const QString& deviceId, const QStringList& selected) {
  return {{QStringLiteral("deviceId"), deviceId}, {QStringLiteral("selected"), selected}};
}

QVariantMap capDialogArguments(bool capOn, int capGb) {
  return {{QStringLiteral("capOn"), capOn}, {QStringLiteral("capGb"), capGb}};
}

}  // namespace

MobileShareSheetModel::MobileShareSheetModel(QObject* parent)
    : ShareFlowModel(parent),
      friendBubbles_(new KeyedListModel({"name", "avatar", "chosen"}, this)) {
  useCachedDetail_ = true;
}

QString MobileShareSheetModel::deviceSubtitle() const {
  if (!draft_ || draft_->allPorts) return ShareTexts::of().shareAllPorts();
  return mw::fmt::portsText(draft_->ports);
}

// Falls back in steps: the role hint without a subnet role, the pick text without a ticked device
// or a friend, then the first device with its virtual address. Three ticked devices read as the
// first one and +2.
QString MobileShareSheetModel::lanSubtitle() const {
  const ShareTexts& t = ShareTexts::of();
  if (!subnetRole()) return t.shareSubnetHint();
  QList<LanDevice> chosen;
  // Goes through the device's LAN list rather than the draft's addresses, so an address no longer
  // in that list is neither shown nor counted.
  for (const LanDevice& lan : lanDevices())
    if (draft_->lanIps.contains(lan.ip())) chosen.append(lan);
  if (chosen.isEmpty() || !draft_->recipientId || !store_) return t.sharePickOnDesktop();
  const LanDevice& first = chosen.constFirst();
  const auto device = shownDevice();
  const QString virtualIp =
      previewVirtualIp(store_->outgoingShares(), device ? device->id() : deviceId_,
                       *draft_->recipientId, first.ip());
  const bool rtl = AppLanguage::instance()->rtl();
  QString text = mw::ui::ltr(first.name()) + (rtl ? QStringLiteral(" ← ") : QStringLiteral(" → ")) +
                 mw::ui::ltr(virtualIp);
  if (chosen.size() > 1) text += QStringLiteral(" +") + QString::number(chosen.size() - 1);
  // The line has no Arabic letter to set its direction: without the mark it
  // would run left to right and the arrow would point back at the name.
  if (rtl) text.prepend(QChar(0x200F));
  return text;
}

QString MobileShareSheetModel::exitSubtitle() const {
  const ShareTexts& t = ShareTexts::of();
  if (exitAllowed()) return t.shareInternetOnlyShort();
  const auto device = shownDevice();
  if (device && device->capabilities().exitNode()) return t.shareExitRoleFirst();
  return t.shareCantExit(device ? mw::fmt::osLabel(*device) : QString());
}

QString MobileShareSheetModel::capValue() const {
  if (!draft_) return QString();
  // Zero stands for no cap here, as in applyCapChoice().
  return capChoiceLabel(draft_->capOn ? draft_->capGb : 0);
}

QString MobileShareSheetModel::invisibleNote() const {
  return ShareTexts::of().shareSheetInvisible(otherDeviceCount(), friendName());
}

QString MobileShareSheetModel::sendLabel() const {
  return ShareTexts::of().sendShares(count(), friendName());
}

void MobileShareSheetModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  if (store_) {
    for (const Friend& f : store_->friends()) {
      const bool selected = draft_ && draft_->recipientId == f.user().id();
      rows.append(friendBubbles_->row(
          f.user().id(),
          {{"name", f.user().name()}, {"avatar", f.user().avatar()}, {"chosen", selected}}));
    }
  }
  friendBubbles_->setRows(std::move(rows));
  ShareFlowModel::rebuild();
}

void MobileShareSheetModel::setLanOn(bool on) {
  if (!subnetRole()) return;
  // With nothing ticked there is nothing to switch on, so the picker opens and the draft stays
  // untouched until it answers. With earlier ticks the part is switched at once, and switching it
  // off does not drop them.
  if (on && draft_->lanIps.isEmpty()) {
    pickLan();
    return;
  }
  edit([&](ShareDraft& d) { d.includeLan = on; });
}

void MobileShareSheetModel::applyLanChoice(const QStringList& ips) {
  // Drops empty and repeated addresses and keeps first-seen order: b, a, empty, b becomes b, a. An
  // empty result switches the LAN part off.
  QStringList unique;
  for (const QString& ip : ips)
    if (!ip.isEmpty() && !unique.contains(ip)) unique.append(ip);
  edit([&](ShareDraft& d) {
    d.includeLan = !unique.isEmpty();
    d.lanIps = unique;
  });
}

void MobileShareSheetModel::applyCapChoice(int gb) {
  if (gb < 0) return;
  edit([&](ShareDraft& d) {
    d.capOn = gb > 0;
    // Zero only turns the cap off; this edit leaves the last amount in the draft, ready for when
    // the cap returns.
    if (gb > 0) d.capGb = std::clamp(gb, ShareDraft::kMinCapGb, ShareDraft::kMaxCapGb);
  });
}

void MobileShareSheetModel::pickLan() {
  if (subnetRole()) runPickLan();
}

QCoro::Task<> MobileShareSheetModel::runPickLan() {
  const Liveness::Token alive = liveness_.token();
  QVariantMap arguments = lanPickerArguments(deviceId_, draft_ ? draft_->lanIps : QStringList());
  try {
    auto waiting =
        Navigator::instance()->openAndWait(RouteType::ShareLanPicker, std::move(arguments));
    const std::optional<QVariant> result = co_await std::move(waiting);
    // A null answer means no choice and keeps the draft, while an empty list is a choice and
    // clears the LAN devices.
    if (!alive || !result || !result->isValid() || result->isNull()) co_return;
    applyLanChoice(result->toStringList());
  } catch (...) {
    warnPickerFailed("LAN picker");
  }
}

void MobileShareSheetModel::pickCap() {
  if (exitEffective()) runPickCap();
}

QCoro::Task<> MobileShareSheetModel::runPickCap() {
  const Liveness::Token alive = liveness_.token();
  try {
    // Reads the draft before the first suspension, so the exitEffective() check in pickCap() still
    // holds here.
    QVariantMap arguments = capDialogArguments(draft_->capOn, draft_->capGb);
    auto waiting =
        Navigator::instance()->openAndWait(RouteType::ShareCapDialog, std::move(arguments));
    const std::optional<QVariant> result = co_await std::move(waiting);
    if (!alive || !result || !result->isValid() || result->isNull()) co_return;
    bool ok = false;
    const int gb = result->toInt(&ok);
    // A value that is no number converts to 0, which would be taken as no cap; the flag keeps that
    // out.
    if (ok) applyCapChoice(gb);
  } catch (...) {
    warnPickerFailed("cap dialog");
  }
}

void MobileShareSheetModel::invite() {
  Navigator::instance()->open(RouteType::AddFriendDialog);
}
