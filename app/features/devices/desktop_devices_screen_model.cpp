#include "desktop_devices_screen_model.h"

#include <QHash>

#include <utility>

#include "core/data/freed_memory.h"
#include "core/navigation/navigator.h"
#include "features/common/connection_tone.h"
#include "features/common/device_summaries.h"
#include "features/common/run_detached.h"
#include "features/devices/devices_table.h"
#include "l10n/app_language.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/devices_texts.h"
#include "l10n/gen/format_texts.h"
#include "ui/describe_error.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_format.h"

namespace {

const QList<QByteArray> kRowRoles{
    "name",      "thisDevice", "waiting",    "nameTone",       "meshIp",
    "os",        "valueTone",  "connection", "connectionTone", "roles",
    "rolesTone", "shared",     "sharedTone", "accessibleName"};

mw::ui::mesh::Status meshStatus(const Device& d) {
  using mw::ui::mesh::Status;
  switch (d.connection().type()) {
    case ConnectionType::direct:
      return Status::direct;
    case ConnectionType::relay:
      return Status::relay;
    case ConnectionType::self:
      return Status::self;
    default:
      return d.online() ? Status::direct : Status::offline;
  }
}

QVariantMap meshNode(const QString& id, const QString& name, const QString& subLabel,
                     const QString& status) {
  return {{QStringLiteral("id"), id},
          {QStringLiteral("name"), name},
          {QStringLiteral("subLabel"), subLabel},
          {QStringLiteral("status"), status}};
}

QVariant tone(MwTone t) {
  return QVariant::fromValue(static_cast<int>(t));
}

}  // namespace

DesktopDevicesScreenModel::DesktopDevicesScreenModel(QObject* parent)
    : StorePageModel(parent), rows_(new KeyedListModel(kRowRoles, this)) {}

void DesktopDevicesScreenModel::languageChanged() {
  // Nothing formatted is kept: every device anew.
  freeOffThread(std::exchange(shown_, {}));
  freeOffThread(std::exchange(seenDevices_, {}));
  columnNeeds_.clear();
  rebuild();
}

QVariantList DesktopDevicesScreenModel::outputs() const {
  return {connected(),
          connectionText(),
          countText(),
          exitStatusText(),
          showBanner(),
          static_cast<int>(content()),
          currentId_,
          meshSelf_,
          meshLabel_,
          noMatchText(),
          QVariant::fromValue(columnNeeds_)};
}

qint64 DesktopDevicesScreenModel::minuteNow() const {
  return MwFormat::instance()->now().toSecsSinceEpoch() / 60;
}

void DesktopDevicesScreenModel::followStore() {
  // The store notifies once for every answer of a refresh; most leave the
  // devices as they were. Those redo no device and tell the view nothing
  // unless a line of the page changed.
  const bool devicesSame = store_ && seenDevices_.isSharedWith(store_->devices()) &&
                           seenThisId_ == store_->thisDeviceId() && seenMinute_ == minuteNow();
  if (!devicesSame) recompute();
  tellIfChanged(outputs());
}

void DesktopDevicesScreenModel::setSelectedId(const QString& id) {
  if (selectedId_ == id) return;
  selectedId_ = id;
  rebuild();
}

void DesktopDevicesScreenModel::setQuery(const QString& query) {
  if (query_ == query) return;
  query_ = query;
  // The mesh card and the selection ignore the search: only the rows move,
  // unless the minute turned since the cells were formatted.
  if (store_ && seenMinute_ != minuteNow()) recompute();
  rebuildRows();
  told(outputs());
  Q_EMIT changed();
}

bool DesktopDevicesScreenModel::connected() const {
  return store_ && store_->local().connected();
}

QString DesktopDevicesScreenModel::connectionText() const {
  const auto& l10n = AppLanguage::texts();
  return connected() ? DevicesTexts::of(l10n).devConnected()
                     : DevicesTexts::of(l10n).devDisconnected();
}

QString DesktopDevicesScreenModel::countText() const {
  const int online = store_ ? store_->onlineDeviceCount() : 0;
  const int total = store_ ? static_cast<int>(store_->devices().size()) : 0;
  return DevicesTexts::of().devOnlineCount(online, total);
}

QString DesktopDevicesScreenModel::exitStatusText() const {
  if (!store_) return {};
  return mw::fmt::exitStatus(AppLanguage::texts(), store_->local(), store_->exitNodes());
}

bool DesktopDevicesScreenModel::showBanner() const {
  return store_ && store_->loaded() && store_->failure().has_value();
}

QString DesktopDevicesScreenModel::bannerText() const {
  if (!showBanner()) return {};
  // "The last data" only once there is some to show.
  if (store_->devicesLoaded()) return DevicesTexts::of().devRefreshFailed();
  return describeErrorCode(store_->failure()->code(), store_->failure()->message(),
                           AppLanguage::instance()->code());
}

bool DesktopDevicesScreenModel::countShown() const {
  return store_ && store_->devicesLoaded();
}

DesktopDevicesScreenModel::Content DesktopDevicesScreenModel::content() const {
  if (store_ && !store_->devices().isEmpty()) return Content::Devices;
  // "No devices yet" only once a list has said so; a refresh that failed
  // before one came leaves the banner alone.
  if (store_ && store_->devicesLoaded()) return Content::Empty;
  return showBanner() ? Content::None : Content::Loading;
}

QString DesktopDevicesScreenModel::noMatchText() const {
  if (!listed_.empty() || !store_ || store_->devices().isEmpty()) return {};
  return DevicesTexts::of().devNoMatch(query_);
}

void DesktopDevicesScreenModel::choose(const QString& deviceId) {
  if (!deviceId.isEmpty()) Q_EMIT select(deviceId);
}

void DesktopDevicesScreenModel::refresh() {
  if (store_) mw::common::runDetached(store_->refresh(), "refresh the devices page");
}

void DesktopDevicesScreenModel::addDevice() {
  Navigator::instance()->open(RouteType::AddDeviceDialog);
}

bool DesktopDevicesScreenModel::matches(const Device& device, const QString& q) {
  if (q.isEmpty()) return true;
  return device.name().toLower().contains(q) || device.meshIp().contains(q) ||
         device.fqdn().toLower().contains(q);
}

void DesktopDevicesScreenModel::rebuild() {
  recompute();
  told(outputs());
  Q_EMIT changed();
}

void DesktopDevicesScreenModel::recompute() {
  const std::optional<QString> thisId = store_ ? store_->thisDeviceId() : std::nullopt;
  const qint64 minute = minuteNow();
  const QDateTime now = MwFormat::instance()->now();
  // A device is formatted anew when this device changed, and when the
  // minute turned if its texts show the time.
  const bool reuse = store_ && thisId == seenThisId_;
  const bool sameMinute = minute == seenMinute_;
  const bool sameDevices = reuse && seenDevices_.isSharedWith(store_->devices());
  freeOffThread(std::exchange(seenDevices_, store_ ? store_->devices() : QList<Device>()));
  seenThisId_ = thisId;
  seenMinute_ = minute;

  const QVariant selfBefore = std::exchange(meshSelf_, QVariant());
  const QString labelBefore = meshLabel_;
  currentId_.clear();
  bool shownChanged = false;
  if (!store_) {
    shownChanged = !shown_.empty() || !sorted_.isEmpty();
    freeOffThread(std::exchange(shown_, {}));
    freeOffThread(std::exchange(sorted_, {}));
    timed_.clear();
  } else if (sameDevices) {
    shownChanged = !sameMinute && retime(now);
  } else {
    shownChanged = followDevices(reuse, sameMinute, now);
  }

  const QList<Device>& sorted = sorted_;
  if (store_) {
    if (const auto chosen =
            store_->deviceById(selectedId_.isEmpty() ? std::optional<QString>()
                                                     : std::optional<QString>(selectedId_))) {
      currentId_ = chosen->id();
    } else {
      for (const Device& d : sorted) {
        if (!thisId || d.id() != *thisId) {
          currentId_ = d.id();
          break;
        }
      }
      if (currentId_.isEmpty() && !sorted.isEmpty()) currentId_ = sorted.first().id();
    }
    if (const auto self = store_->thisDevice())
      meshSelf_ =
          meshNode(self->id(), self->name(),
                   FormatTexts::of(AppLanguage::texts()).fmtYou(mw::ui::ltr(self->meshIp())),
                   QStringLiteral("self"));
  }

  // What follows reads every shown device: done only when one of them, or
  // their order, changed.
  bool meshDiffers = meshSelf_ != selfBefore;
  if (shownChanged || columnNeeds_.isEmpty()) {
    int direct = 0, relay = 0, offline = 0;
    std::vector<mw::ui::mesh::Node> peers;
    peers.reserve(shown_.size());
    widths_.prepare(sorted.size());
    const DevicesTexts& t = DevicesTexts::of(AppLanguage::texts());
    // The columns follow every device, not the search's, so they stand
    // still while the user types.
    DevicesTable::Needs needs =
        DevicesTable::headerNeeds({t.devColDevice(), t.devColMeshIp(), t.devColOs(),
                                   t.devColConnection(), t.devColRoles(), t.devColShared()},
                                  widths_);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      const Shown& shown = shown_[i];
      needs = DevicesTable::widest(needs, shown.needs);
      if (!shown.node) continue;
      const Device& d = sorted.at(static_cast<qsizetype>(i));
      peers.push_back(*shown.node);
      direct += d.connection().type() == ConnectionType::direct;
      relay += d.connection().type() == ConnectionType::relay;
      offline += !d.online();
    }
    meshLabel_ = store_ ? t.devMeshMapLabel(direct, relay, offline) : QString();
    columnNeeds_ = QList<qreal>(needs.begin(), needs.end());
    MeshNodeList list(std::move(peers));
    // Equal nodes keep the list the canvas already holds, so its next
    // comparison is one of identity, not of a thousand nodes.
    if (list != meshPeers_) {
      meshPeers_ = std::move(list);
      meshDiffers = true;
    }
    // The rows listed before were places in the former shown_.
    listedQuery_.reset();
    rebuildRows();
  }
  if (meshDiffers || meshLabel_ != labelBefore) Q_EMIT meshChanged();
}

bool DesktopDevicesScreenModel::followDevices(bool reuse, bool sameMinute, const QDateTime& now) {
  std::vector<Shown> before = std::exchange(shown_, {});
  QList<Device> sortedBefore = std::exchange(sorted_, store_->sortedDevices());
  const QList<Device>& sorted = sorted_;
  if (!reuse || before.size() != static_cast<std::size_t>(sortedBefore.size())) before.clear();
  bool changed = before.size() != static_cast<std::size_t>(sorted.size());
  // A refresh mostly keeps each device in its place: the former row is
  // looked for there first, and by id only once the order moved.
  QHash<QString, qsizetype> formerly;
  std::vector<bool> taken(before.size(), false);
  const auto formerPlace = [&](qsizetype i, const QString& id) -> qsizetype {
    if (before.empty()) return -1;
    if (i < sortedBefore.size() && sortedBefore.at(i).id() == id) return i;
    if (formerly.isEmpty()) {
      formerly.reserve(sortedBefore.size());
      for (qsizetype k = 0; k < sortedBefore.size(); ++k)
        formerly.insert(sortedBefore.at(k).id(), k);
    }
    return formerly.value(id, -1);
  };
  shown_.reserve(static_cast<std::size_t>(sorted.size()));
  timed_.clear();
  widths_.prepare(sorted.size());
  // Nothing to reuse (the first list, a new language): the texts each
  // device has alone are measured together first, on several threads.
  if (before.empty()) {
    QStringList names, addresses;
    names.reserve(sorted.size());
    addresses.reserve(sorted.size());
    for (const Device& d : sorted) {
      names.append(d.name());
      addresses.append(d.meshIp());
    }
    widths_.measureAhead(CellWidths::Name, names);
    widths_.measureAhead(CellWidths::Mono, addresses);
  }
  for (qsizetype i = 0; i < sorted.size(); ++i) {
    const Device& d = sorted.at(i);
    if (showsTime(d)) timed_.push_back(static_cast<std::size_t>(i));
    const qsizetype at = formerPlace(i, d.id());
    // Ids are meant to be unique; a repeated one is formatted anew.
    const bool former = at >= 0 && !taken[static_cast<std::size_t>(at)];
    if (former) taken[static_cast<std::size_t>(at)] = true;
    if (former && (sameMinute || !showsTime(d)) && showsAlike(sortedBefore.at(at), d)) {
      shown_.push_back(std::move(before[static_cast<std::size_t>(at)]));
      changed = changed || at != i;
      continue;
    }
    Shown fresh = format(d, now);
    // Formatted again to the same texts (a time that still reads alike):
    // the former row stays, and so the view has nothing to compare.
    if (former && at == i && sameAs(fresh, before[static_cast<std::size_t>(at)])) {
      shown_.push_back(std::move(before[static_cast<std::size_t>(at)]));
      continue;
    }
    shown_.push_back(std::move(fresh));
    changed = true;
  }
  // What was not reused belongs to devices that changed or went.
  freeOffThread(std::move(before));
  freeOffThread(std::move(sortedBefore));
  return changed;
}

bool DesktopDevicesScreenModel::retime(const QDateTime& now) {
  bool changed = false;
  widths_.prepare(sorted_.size());
  for (const std::size_t i : timed_) {
    Shown fresh = format(sorted_.at(static_cast<qsizetype>(i)), now);
    if (sameAs(fresh, shown_[i])) continue;
    shown_[i] = std::move(fresh);
    changed = true;
  }
  return changed;
}

bool DesktopDevicesScreenModel::sameAs(const Shown& a, const Shown& b) {
  return a.row.key() == b.row.key() && a.row.values() == b.row.values() && a.needs == b.needs &&
         a.node.has_value() == b.node.has_value() &&
         (!a.node || (a.node->id == b.node->id && a.node->name == b.node->name &&
                      a.node->subLabel == b.node->subLabel && a.node->status == b.node->status));
}

bool DesktopDevicesScreenModel::showsTime(const Device& d) {
  const ConnectionType type = d.connection().type();
  return type == ConnectionType::offline || (type == ConnectionType::unknown && !d.online());
}

bool DesktopDevicesScreenModel::showsAlike(const Device& a, const Device& b) {
  // What format() reads.
  return a.id() == b.id() && a.name() == b.name() && a.approved() == b.approved() &&
         a.online() == b.online() && a.meshIp() == b.meshIp() && a.os() == b.os() &&
         a.osVersion() == b.osVersion() && a.connection() == b.connection() &&
         a.roles() == b.roles() && a.shareSummary() == b.shareSummary() &&
         (!showsTime(a) || a.lastSeenAt() == b.lastSeenAt());
}

DesktopDevicesScreenModel::Shown DesktopDevicesScreenModel::format(const Device& d,
                                                                   const QDateTime& now) {
  const auto& l10n = AppLanguage::texts();
  const std::optional<QString>& thisId = store_->thisDeviceId();
  const bool self = thisId && d.id() == *thisId;
  const bool offline = !d.online();
  const QString label = mw::fmt::connectionLabel(l10n, d, now);
  const QString roles = mw::common::rolesSummary(l10n, d);
  const QString shared = mw::common::sharedSummary(l10n, d);
  const bool onlyGameHost =
      d.roles().gameHost() && !d.roles().exitNode() && !d.roles().subnetRouter();
  const MwTone rolesTone = roles == CommonViewsTexts::of(l10n).noneDash() ? MwTone::Muted
                           : onlyGameHost                                 ? MwTone::Violet
                                                                          : MwTone::Soft;
  Shown shown{
      rows_->row(
          d.id(),
          {{"name", d.name()},
           {"thisDevice", self},
           {"waiting", !d.approved()},
           {"nameTone", tone(offline ? MwTone::Muted : MwTone::Text)},
           {"meshIp", d.meshIp()},
           {"os", mw::fmt::osLabel(d)},
           {"valueTone", tone(offline ? MwTone::Muted : MwTone::Soft)},
           {"connection",
            self ? CommonViewsTexts::of(l10n).noneDash() : QStringLiteral("● ") + label},
           {"connectionTone",
            tone(self ? MwTone::Muted
                      : mw::common::connectionTone(mw::common::ConnectionToneCase::DevicesTable,
                                                   d.connection().type()))},
           {"roles", roles},
           {"rolesTone", tone(rolesTone)},
           {"shared", shared},
           {"sharedTone",
            tone(shared == CommonViewsTexts::of(l10n).noneDash() ? MwTone::Muted : MwTone::Soft)},
           {"accessibleName", d.name() + QStringLiteral(", ") +
                                  (self ? DevicesTexts::of(l10n).devThisDevice() : label)}}),
      std::nullopt,
      DevicesTable::needsOf(
          {d.name(), self ? DevicesTexts::of(l10n).devThisDeviceSuffix() : QString(),
           d.approved() ? QString() : DevicesTexts::of(l10n).devWaitingApproval(), d.meshIp(),
           mw::fmt::osLabel(d),
           self ? CommonViewsTexts::of(l10n).noneDash() : QStringLiteral("● ") + label, !self,
           roles, shared},
          widths_),
      d.name().toLower(),
      d.fqdn().toLower(),
      d.meshIp()};
  // The mesh leaves out this device (drawn as its centre) and the ones
  // still waiting for approval.
  if (!self && d.approved())
    shown.node =
        mw::ui::mesh::Node{d.id(), d.name(), mw::fmt::meshSubLabel(l10n, d, now), meshStatus(d)};
  return shown;
}

bool DesktopDevicesScreenModel::keeps(const Shown& shown, const QString& q) {
  // matches(), read from what was lowered when the device was formatted.
  return q.isEmpty() || shown.lowerName.contains(q) || shown.meshIp.contains(q) ||
         shown.lowerFqdn.contains(q);
}

void DesktopDevicesScreenModel::rebuildRows() {
  const QString q = query_.trimmed().toLower();
  std::vector<std::size_t> listed;
  // listed_ holds places in shown_ as it stands (a change of shown_ resets
  // listedQuery_): the same search lists the same rows, and every row a
  // longer search keeps, the shorter one kept, so only those are looked at.
  if (listedQuery_ == q) return;
  const bool narrows = listedQuery_ && q.contains(*listedQuery_);
  if (narrows) {
    for (const std::size_t i : listed_)
      if (i < shown_.size() && keeps(shown_[i], q)) listed.push_back(i);
  } else {
    listed.reserve(shown_.size());
    for (std::size_t i = 0; i < shown_.size(); ++i)
      if (keeps(shown_[i], q)) listed.push_back(i);
  }
  QList<KeyedListModel::Row> rows;
  rows.reserve(static_cast<qsizetype>(listed.size()));
  for (const std::size_t i : listed) rows.append(shown_[i].row);
  listed_ = std::move(listed);
  listedQuery_ = q;
  rows_->setRows(std::move(rows));
}
