/*
 * Drives the desktop share page: it changes one share draft through small edits and derives the
 * page's texts and lists from it. Changes to the draft go through edit(), while the state kept
 * beside it (search text, cap text, expanded LAN list) calls rebuild() directly. rebuild() refills
 * the row models from draft and store, then hands over to the base class. Adding a port and
 * turning a role on are coroutines that wait for a dialog or the store, so they test that the
 * model still lives before they touch it again.
 */
#include "desktop_share_screen_model.h"

#include <algorithm>

#include "add_port_dialog_model.h"
#include "core/navigation/navigator.h"
#include "l10n/app_language.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/share_texts.h"
#include "share_cap_dialog_model.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/rich_message.h"

namespace {

// Takes its arguments by value because the coroutine frame must own them across the awaits. A
// store already gone surfaces as an error rather than a quiet finish. After the first await the
// pointer is tested again, since the store can go away while the update runs. Only the flag of the
// asked role is set in the patch.
QCoro::Task<> switchRoleOn(QPointer<PruvelStore> store, QString deviceId, bool subnet) {
  if (!store) throw ApiException(QStringLiteral("unknown"), QStringLiteral("store gone"));
  DevicePatch patch;
  if (subnet)
    patch.subnetRouterEnabled = true;
  else
    patch.exitNodeEnabled = true;
  QCoro::Task<> updating = store->updateDevice(deviceId, patch);
  co_await std::move(updating);
  // Fresh LAN devices for the list the role opens.
  if (subnet && store) {
    QCoro::Task<DeviceDetail> loading = store->loadDetail(deviceId);
    co_await std::move(loading);
  }
}

constexpr int kListedLan = 3;

void warnPortDialogFailed() {
  qWarning("share page: the port dialog failed");
}

}  // namespace

DesktopShareScreenModel::DesktopShareScreenModel(QObject* parent)
    : ShareFlowModel(parent),
      friendOptions_(
          new KeyedListModel({"name", "avatar", "status", "online", "chosen", "label"}, this)),
      portSegments_(new KeyedListModel({"value", "label"}, this)),
      portChips_(new KeyedListModel({"text", "removeLabel"}, this)),
      lanRows_(
          new KeyedListModel({"name", "ip", "label", "ticked", "smartHome", "virtualIp"}, this)),
      summaryLan_(new KeyedListModel({"name", "address"}, this)) {}

void DesktopShareScreenModel::setQuery(const QString& query) {
  if (query_ == query) return;
  query_ = query;
  rebuild();
}

QList<Friend> DesktopShareScreenModel::visibleFriends() const {
  if (!store_) return {};
  const QString q = query_.trimmed().toLower();
  QList<Friend> out;
  for (const Friend& f : store_->friends())
    if (q.isEmpty() || f.user().name().toLower().contains(q) || f.user().username().contains(q))
      out.append(f);
  return out;
}

QString DesktopShareScreenModel::whatTitle() const {
  return ShareTexts::of().shareWhatGets(friendName());
}

QString DesktopShareScreenModel::deviceSubtitle() const {
  const auto device = shownDevice();
  if (!device) return QString();
  QString line =
      mw::ui::ltr(device->name()) + QStringLiteral(" · ") + mw::ui::ltr(device->meshIp());
  // No Arabic letter sets the line's direction: marked right to left, the
  // name stands at the start.
  if (AppLanguage::instance()->rtl()) line.prepend(QChar(0x200F));
  return line;
}

QString DesktopShareScreenModel::lanSubtitle() const {
  const AppLocalizations& t = AppLanguage::texts();
  if (!subnetRole()) return ShareTexts::of(t).shareSubnetHint();
  const auto device = shownDevice();
  const QStringList routes = device ? device->roles().routes() : QStringList();
  return ShareTexts::of(t).shareViaSubnet() + mw::ui::ltr(routes.join(QStringLiteral(", ")));
}

bool DesktopShareScreenModel::offerSubnetTurnOn() const {
  const auto device = shownDevice();
  return draft_ && !subnetRole() && device && device->capabilities().subnetRouter();
}

QString DesktopShareScreenModel::rangeText() const {
  if (!draft_ || !draft_->recipientId || !store_) return QStringLiteral("10.77.1.x");
  return previewVirtualPrefix(store_->outgoingShares(), draft_->device.id(), *draft_->recipientId) +
         QStringLiteral(".x");
}

QString DesktopShareScreenModel::virtualIp(const QString& lanIp) const {
  if (!draft_ || !draft_->recipientId || !store_) return QString();
  return previewVirtualIp(store_->outgoingShares(), draft_->device.id(), *draft_->recipientId,
                          lanIp);
}

// With 8 LAN devices and the list closed, 3 are shown and the text offers the other 5; with 3 or
// fewer there is nothing to offer.
QString DesktopShareScreenModel::showMoreText() const {
  const int n = static_cast<int>(lanDevices().size());
  if (!lanEffective() || showAllLan_ || n <= kListedLan) return QString();
  return ShareTexts::of().shareShowMore(n - kListedLan);
}

QString DesktopShareScreenModel::lanExplanation() const {
  const auto device = shownDevice();
  const QStringList routes = device ? device->roles().routes() : QStringList();
  return richMessage(ShareTexts::of().shareLanExplain(friendName(), mw::ui::ltr(rangeText()),
                                                      mw::ui::ltr(lanRangeLabel(routes))));
}

// Capability is tested before role, so a device that cannot be an exit node is never told to
// switch the role on. No value means that nothing stands in the way, which exitSubtitle() and
// internetOnlyLine() take as leave to show their usual lines.
std::optional<QString> DesktopShareScreenModel::exitNote() const {
  const auto device = shownDevice();
  if (!device) return std::nullopt;
  const AppLocalizations& t = AppLanguage::texts();
  if (!device->capabilities().exitNode())
    return ShareTexts::of(t).shareCantExit(mw::fmt::osLabel(*device));
  if (!device->roles().exitNode()) return ShareTexts::of(t).shareExitRoleFirst();
  return std::nullopt;
}

QString DesktopShareScreenModel::exitSubtitle() const {
  return exitNote().value_or(ShareTexts::of().shareTrafficLeaves(friendName()));
}

bool DesktopShareScreenModel::offerExitTurnOn() const {
  const auto device = shownDevice();
  return draft_ && device && device->capabilities().exitNode() && !device->roles().exitNode();
}

QString DesktopShareScreenModel::internetOnlyLine() const {
  const auto device = shownDevice();
  if (!device || exitNote()) return QString();
  const AppLocalizations& t = AppLanguage::texts();
  return device->kind() == DeviceKind::server ? ShareTexts::of(t).shareInternetOnlyServer()
                                              : ShareTexts::of(t).shareInternetOnlyDevice();
}

QString DesktopShareScreenModel::invisibleNote() const {
  return richMessage(ShareTexts::of().shareInvisibleNote(otherDeviceCount(), friendName()));
}

QString DesktopShareScreenModel::summaryTitle() const {
  return ShareTexts::of().summaryTitle(friendName(), count());
}

QString DesktopShareScreenModel::summaryPorts() const {
  if (!draft_ || !draft_->includeDevice) return QString();
  const AppLocalizations& t = AppLanguage::texts();
  return draft_->allPorts
             ? ShareTexts::of(t).shareAllPortsLower()
             : CommonViewsTexts::of(t).sharedPorts(static_cast<int>(draft_->ports.size()));
}

QString DesktopShareScreenModel::summaryExit() const {
  if (!exitEffective()) return QString();
  const AppLocalizations& t = AppLanguage::texts();
  // Reads the draft untested: exitEffective() has to be false whenever there is no draft.
  if (!draft_->capOn) return ShareTexts::of(t).shareNoCap();
  return ShareTexts::of(t).shareCapPerMo(capAmount(draft_->capGb));
}

QString DesktopShareScreenModel::endsText() const {
  if (!draft_) return QString();
  return mw::fmt::fmtEndsAt(AppLanguage::texts(), draft_->endsAt());
}

QString DesktopShareScreenModel::sendLabel() const {
  return ShareTexts::of().shareSendTo(friendName());
}

void DesktopShareScreenModel::rebuild() {
  // The cap field takes its text from the draft once only. Later rebuilds leave it alone, or they
  // would overwrite a half-typed or emptied field with the stored number.
  if (draft_ && !capSeeded_) {
    capText_ = QString::number(draft_->capGb);
    capSeeded_ = true;
  }
  const AppLocalizations& t = AppLanguage::texts();

  portSegments_->setRows(
      {portSegments_->row(QStringLiteral("all"),
                          {{"value", true}, {"label", ShareTexts::of(t).shareAllPorts()}}),
       portSegments_->row(QStringLiteral("selected"),
                          {{"value", false}, {"label", ShareTexts::of(t).shareSelectedPorts()}})});

  QList<KeyedListModel::Row> friends;
  for (const Friend& f : visibleFriends()) {
    const QString status =
        f.online() ? CommonViewsTexts::of(t).friendOnlineDevices(static_cast<int>(f.deviceCount()))
                   : ShareTexts::of(t).shareLastSeen(mw::fmt::fmtAgo(t, f.lastSeenAt()));
    const bool selected = draft_ && draft_->recipientId == f.user().id();
    friends.append(friendOptions_->row(
        f.user().id(), {{"name", f.user().name()},
                        {"avatar", f.user().avatar()},
                        {"status", status},
                        {"online", f.online()},
                        {"chosen", selected},
                        {"label", f.user().name() + QStringLiteral(", ") + status}}));
  }
  friendOptions_->setRows(std::move(friends));

  QList<KeyedListModel::Row> chips;
  if (draft_ && draft_->includeDevice && !draft_->allPorts) {
    for (int i = 0; i < draft_->ports.size(); ++i) {
      const PortRule& rule = draft_->ports.at(i);
      QString text = rule.display();
      if (rule.label()) text += QStringLiteral(" · ") + *rule.label();
      // The position keeps keys apart even where two rules display alike; it also means that
      // removing a chip gives the ones after it new keys.
      chips.append(portChips_->row(
          rule.display() + QLatin1Char('#') + QString::number(i),
          {{"text", text}, {"removeLabel", ShareTexts::of(t).shareRemovePort(rule.display())}}));
    }
  }
  portChips_->setRows(std::move(chips));

  QList<KeyedListModel::Row> rows;
  QList<KeyedListModel::Row> summary;
  // Both lists stay empty unless the LAN part counts. The draft is read below without a test of
  // its own, so lanEffective() must imply one.
  if (lanEffective()) {
    const QList<LanDevice> lans = lanDevices();
    const int listed = showAllLan_ ? static_cast<int>(lans.size())
                                   : std::min(kListedLan, static_cast<int>(lans.size()));
    for (int i = 0; i < listed; ++i) {
      const LanDevice& lan = lans.at(i);
      rows.append(lanRows_->row(lan.ip(), {{"name", lan.name()},
                                           {"ip", lan.ip()},
                                           {"label", lan.name() + QLatin1Char(' ') + lan.ip()},
                                           {"ticked", draft_->lanIps.contains(lan.ip())},
                                           {"smartHome", lan.smartHome()},
                                           {"virtualIp", virtualIp(lan.ip())}}));
    }
    // Walks the whole list, not just the listed rows: a ticked fifth device shows in the summary
    // even while the list is cut at three.
    for (const LanDevice& lan : lans) {
      if (!draft_->lanIps.contains(lan.ip())) continue;
      // Before a friend is chosen there is no virtual address, so the device's own one is shown.
      const QString address = draft_->recipientId ? virtualIp(lan.ip()) : lan.ip();
      summary.append(summaryLan_->row(lan.ip(), {{"name", lan.name()}, {"address", address}}));
    }
  }
  lanRows_->setRows(std::move(rows));
  summaryLan_->setRows(std::move(summary));
  // Comes last so that the row models already match the draft when the base class does its part.
  // This class emits no changed() itself, so setters such as setQuery() depend on the base class
  // for it.
  ShareFlowModel::rebuild();
}

void DesktopShareScreenModel::setAllPorts(bool all) {
  edit([&](ShareDraft& d) { d.allPorts = all; });
}

void DesktopShareScreenModel::removePort(int index) {
  if (!draft_ || index < 0 || index >= draft_->ports.size()) return;
  edit([&](ShareDraft& d) { d.ports = d.portsWithout(index); });
}

void DesktopShareScreenModel::addRule(const PortRule& rule) {
  if (!draft_) return;
  const auto ports = draft_->portsWith(rule);
  if (!ports) return;
  edit([&](ShareDraft& d) { d.ports = *ports; });
}

void DesktopShareScreenModel::addPort() {
  // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
  // Nobody is left to catch an exception, hence the catch-all in runAddPort().
  runAddPort();
}

QCoro::Task<> DesktopShareScreenModel::runAddPort() {
  const Liveness::Token alive = liveness_.token();
  try {
    auto waiting = Navigator::instance()->openAndWait(RouteType::AddPortDialog);
    const std::optional<QVariant> result = co_await std::move(waiting);
    // The token lives in the coroutine frame, so it can be tested even when the model is gone; the
    // test must come before any use of a member.
    if (!alive || !result) co_return;
    // A dialog closed with an invalid or null value gives an empty map, which fails the protocol
    // test and adds nothing.
    if (const auto rule = portRuleFromVariant(*result)) addRule(*rule);
  } catch (...) {
    warnPortDialogFailed();
  }
}

void DesktopShareScreenModel::setIncludeLan(bool on) {
  if (!subnetRole()) return;
  edit([&](ShareDraft& d) { d.includeLan = on; });
}

void DesktopShareScreenModel::setLanSelected(const QString& ip, bool selected) {
  if (!draft_ || ip.isEmpty()) return;
  edit([&](ShareDraft& d) { d.lanIps = d.lanIpsWith(ip, selected); });
}

void DesktopShareScreenModel::showAllLan() {
  if (showAllLan_) return;
  showAllLan_ = true;
  rebuild();
}

void DesktopShareScreenModel::turnOnSubnet() {
  runTurnOn(true);
}

void DesktopShareScreenModel::turnOnExit() {
  runTurnOn(false);
}

QCoro::Task<> DesktopShareScreenModel::runTurnOn(bool subnet) {
  if (!draft_ || !store_) co_return;
  const Liveness::Token alive = liveness_.token();
  // The action captures these copies of the store pointer and the device id, so it never reaches
  // back into a model that may be gone by then.
  QPointer<PruvelStore> store = store_;
  const QString id = draft_->device.id();
  QPointer<QObject> context = this;
  std::function<QCoro::Task<void>()> action = [store, id, subnet]() {
    return switchRoleOn(store, id, subnet);
  };
  QCoro::Task<bool> running = runAction(context, std::move(action));
  const bool ok = co_await std::move(running);
  // The token is tested first because draft_ is a member. The store and the draft are tested again
  // since either can vanish during the wait.
  if (!alive || !ok || !store || !draft_) co_return;
  // The draft holds its own copy of the device, so the role just turned on shows there only after
  // this replacement.
  if (const auto device = store->deviceById(id)) edit([&](ShareDraft& d) { d.device = *device; });
}

void DesktopShareScreenModel::toggleCap() {
  if (!exitEffective()) return;
  edit([](ShareDraft& d) { d.capOn = !d.capOn; });
}

// The text is kept exactly as typed while the draft gets the number clamped to the allowed range,
// so the two can differ. Text that is no whole number, such as an empty field, leaves the last
// good cap in the draft; rebuild() still runs to publish the new text.
void DesktopShareScreenModel::editCap(const QString& text) {
  capText_ = text;
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || !draft_) {
    rebuild();
    return;
  }
  edit([&](ShareDraft& d) {
    d.capGb = std::clamp(value, ShareDraft::kMinCapGb, ShareDraft::kMaxCapGb);
  });
}

void DesktopShareScreenModel::addFriend() {
  Navigator::instance()->go(Dest::Friends);
}
