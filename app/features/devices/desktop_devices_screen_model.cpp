#include "desktop_devices_screen_model.h"

#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <utility>

#include "core/data/freed_memory.h"
#include "core/models/local_zone.h"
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
  shown_.clear();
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

  bool shownChanged = false;
  if (!store_) {
    ++generation_;
    shownChanged = !shown_.empty() || !sorted_.isEmpty();
    shown_.clear();
    freeOffThread(std::exchange(sorted_, {}));
    timed_.clear();
  } else if (sameDevices) {
    shownChanged = !sameMinute && retime(now);
  } else if (reuse && !shown_.empty() && store_->devices().size() >= kFormatAsideFrom) {
    // A change of a list of thousands: the first list, with nothing to
    // reuse and every text to measure, is formatted here.
    mw::common::runDetached(formatAside(startFormatting(reuse, now, false)), "format the devices");
  } else {
    Formatting formatting = startFormatting(reuse, now, true);
    formatting.run();
    shownChanged = land(std::move(formatting));
  }
  settle(shownChanged);
}

void DesktopDevicesScreenModel::settle(bool shownChanged, std::optional<Prepared> prepared) {
  const std::optional<QString> thisId = store_ ? store_->thisDeviceId() : std::nullopt;
  const QVariant selfBefore = std::exchange(meshSelf_, QVariant());
  const QString labelBefore = meshLabel_;
  currentId_.clear();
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
  // Prepared for another search than the one the page has now: the rows
  // are chosen here.
  if (prepared && prepared->query != query_.trimmed().toLower()) prepared.reset();
  if (shownChanged || columnNeeds_.isEmpty()) {
    const std::vector<Shown>& shown = shown_.rows();
    widths_.prepare(sorted.size());
    const DevicesTexts& t = DevicesTexts::of(AppLanguage::texts());
    // The columns follow every device, not the search's, so they stand
    // still while the user types.
    DevicesTable::Needs needs =
        DevicesTable::headerNeeds({t.devColDevice(), t.devColMeshIp(), t.devColOs(),
                                   t.devColConnection(), t.devColRoles(), t.devColShared()},
                                  widths_);
    for (const Shown& each : shown) needs = DevicesTable::widest(needs, each.needs);
    columnNeeds_ = QList<qreal>(needs.begin(), needs.end());
    if (!prepared)
      prepared = prepare(shown, sorted, query_.trimmed().toLower(), meshPeers_, rows_->current(),
                         rows_->currentUnique());
    meshLabel_ = store_ ? t.devMeshMapLabel(prepared->direct, prepared->relay, prepared->offline)
                        : QString();
    // Equal nodes keep the list the canvas already holds, so its next
    // comparison is one of identity, not of a thousand nodes. Nodes
    // compared with a list the page has since let go of are compared again.
    const bool peersDiffer =
        prepared->peersBefore == meshPeers_ ? prepared->peersDiffer : prepared->peers != meshPeers_;
    if (peersDiffer) {
      meshPeers_ = std::move(prepared->peers);
      meshDiffers = true;
    }
    listed_ = std::move(prepared->listed);
    listedQuery_ = std::move(prepared->query);
    rows_->apply(std::move(prepared->rows));
  }
  if (meshDiffers || meshLabel_ != labelBefore) Q_EMIT meshChanged();
}

DesktopDevicesScreenModel::Formatting DesktopDevicesScreenModel::startFormatting(
    bool reuse, const QDateTime& now, bool measure) {
  ++generation_;
  widths_.prepare(store_->devices().size());
  Formatting formatting;
  formatting.devices = store_->devices();
  formatting.context = {&AppLanguage::texts(), store_->thisDeviceId(), now};
  formatting.minute = seenMinute_;
  if (reuse) formatting.shown = shown_;
  // Here the store's own sorted list, which it keeps for the other pages;
  // a worker sorts its copy.
  if (measure) formatting.sorted = store_->sortedDevices();
  formatting.widths = widths_.parts(ShownRows<Shown>::parts(formatting.devices.size()), measure);
  formatting.query = query_.trimmed().toLower();
  formatting.peersBefore = meshPeers_;
  formatting.rowsBefore = rows_->current();
  formatting.rowsUnique = rows_->currentUnique();
  return formatting;
}

void DesktopDevicesScreenModel::Formatting::run() {
  if (sorted.size() != devices.size())
    sorted = PruvelStore::inDisplayOrder(devices, context.thisId);
  // Each part reads the time in its own thread's zone: one QTimeZone is
  // not to be used from two threads at once.
  std::vector<std::optional<Context>> contexts(widths.size());
  std::vector<std::optional<DevicesTable::Cells>> lacked(static_cast<std::size_t>(sorted.size()));
  changes = shown.update(
      sorted.size(), [&](qsizetype i) { return sorted.at(i).id(); },
      [&](qsizetype i, qsizetype part) {
        std::optional<Context>& c = contexts[static_cast<std::size_t>(part)];
        if (!c)
          c = Context{context.l10n, context.thisId,
                      mw::local_zone::at(context.now.toMSecsSinceEpoch())};
        CellWidths::Part& w = widths[static_cast<std::size_t>(part)];
        const qsizetype misses = w.misses();
        DevicesTable::Cells cells;
        Shown shown = format(sorted.at(i), *c, w, &cells);
        if (w.misses() != misses) lacked[static_cast<std::size_t>(i)] = std::move(cells);
        return shown;
      });
  for (std::size_t i = 0; i < lacked.size(); ++i)
    if (lacked[i]) unmeasured.emplace_back(i, std::move(*lacked[i]));
}

QCoro::Task<> DesktopDevicesScreenModel::formatAside(Formatting formatting) {
  const Liveness::Token alive = liveness_.token();
  const quint64 generation = generation_;
  auto running = std::make_shared<Formatting>(std::move(formatting));
  auto promise = std::make_shared<QPromise<std::shared_ptr<Formatting>>>();
  QFuture<std::shared_ptr<Formatting>> ran = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([running, promise] {
    running->run();
    // Mesh nodes, rows and the list model's change for the page to take.
    running->prepared = prepare(running->shown.rows(), running->sorted, std::move(running->query),
                                std::move(running->peersBefore), std::move(running->rowsBefore),
                                running->rowsUnique);
    promise->addResult(running);
    promise->finish();
  });
  std::shared_ptr<Formatting> done = co_await ran;
  // A stale run holds thousands of rows: they are let go of aside.
  if (!alive || generation != generation_) {
    freeOffThread(std::move(done));
    co_return;
  }
  const qint64 minute = done->minute;
  std::optional<Prepared> prepared = std::move(done->prepared);
  const bool shownChanged = land(std::move(*done), prepared ? &prepared->timed : nullptr);
  // The minute turned while it ran: its times read the minute before, and
  // what was prepared from them is made again here.
  const bool retimed = minute != seenMinute_ && retime(MwFormat::instance()->now());
  if (retimed) prepared.reset();
  settle(shownChanged || retimed, std::move(prepared));
  told(outputs());
  Q_EMIT changed();
}

bool DesktopDevicesScreenModel::land(Formatting&& done, std::vector<std::size_t>* timed) {
  freeOffThread(std::exchange(sorted_, std::move(done.sorted)));
  freeOffThread(std::exchange(shown_, std::move(done.shown)));
  widths_.keep(std::move(done.widths));
  // The texts its parts lacked are measured here: few, as most of an
  // account's texts stay from one refresh to the next.
  if (!done.unmeasured.empty()) measure(done.unmeasured);
  if (timed) {
    timed_ = std::move(*timed);
  } else {
    timed_.clear();
    const std::vector<Shown>& shown = shown_.rows();
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i].timed) timed_.push_back(i);
  }
  freeOffThread(std::move(done.devices));
  return done.changes.any();
}

void DesktopDevicesScreenModel::measure(
    const std::vector<std::pair<std::size_t, DevicesTable::Cells>>& lacking) {
  widths_.prepare(sorted_.size());
  std::vector<std::size_t> places;
  places.reserve(lacking.size());
  for (const auto& [place, cells] : lacking) places.push_back(place);
  const qsizetype parts = ShownRows<Shown>::parts(static_cast<qsizetype>(places.size()));
  std::vector<CellWidths::Part> widths = widths_.parts(parts);
  std::vector<const DevicesTable::Cells*> cellsAt(shown_.rows().size(), nullptr);
  for (const auto& [place, cells] : lacking) cellsAt[place] = &cells;
  shown_.remake(places, [&](qsizetype place, qsizetype part) {
    const auto at = static_cast<std::size_t>(place);
    Shown shown = shown_.rows()[at];
    shown.needs = DevicesTable::needsOf(*cellsAt[at], widths[static_cast<std::size_t>(part)]);
    return shown;
  });
  widths_.keep(std::move(widths));
}

bool DesktopDevicesScreenModel::retime(const QDateTime& now) {
  return remake(timed_, {&AppLanguage::texts(), seenThisId_, now});
}

bool DesktopDevicesScreenModel::remake(const std::vector<std::size_t>& places,
                                       const Context& context) {
  if (places.empty()) return false;
  widths_.prepare(sorted_.size());
  const qsizetype parts = ShownRows<Shown>::parts(static_cast<qsizetype>(places.size()));
  std::vector<CellWidths::Part> widths = widths_.parts(parts);
  std::vector<std::optional<Context>> contexts(static_cast<std::size_t>(parts));
  const ShownRows<Shown>::Changes changes = shown_.remake(places, [&](qsizetype i, qsizetype part) {
    std::optional<Context>& c = contexts[static_cast<std::size_t>(part)];
    if (!c)
      c = Context{context.l10n, context.thisId,
                  mw::local_zone::at(context.now.toMSecsSinceEpoch())};
    return format(sorted_.at(i), *c, widths[static_cast<std::size_t>(part)]);
  });
  widths_.keep(std::move(widths));
  return changes.any();
}

DesktopDevicesScreenModel::Shown DesktopDevicesScreenModel::format(const Device& d,
                                                                   const Context& context,
                                                                   CellWidths::Part& widths,
                                                                   DevicesTable::Cells* cells) {
  const AppLocalizations& l10n = *context.l10n;
  const QDateTime& now = context.now;
  const std::optional<QString>& thisId = context.thisId;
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
  DevicesTable::Cells cellTexts{
      d.name(),
      self ? DevicesTexts::of(l10n).devThisDeviceSuffix() : QString(),
      d.approved() ? QString() : DevicesTexts::of(l10n).devWaitingApproval(),
      d.meshIp(),
      mw::fmt::osLabel(d),
      self ? CommonViewsTexts::of(l10n).noneDash() : QStringLiteral("● ") + label,
      !self,
      roles,
      shared};
  Shown shown{
      KeyedListModel::makeRow(
          kRowRoles, d.id(),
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
      std::nullopt, DevicesTable::needsOf(cellTexts, widths), d.name().toLower(),
      d.fqdn().toLower(), d.meshIp(),
      // The connection shows the last-seen time for these, and the node too.
      d.connection().type() == ConnectionType::offline ||
          (d.connection().type() == ConnectionType::unknown && offline)};
  // The mesh leaves out this device (drawn as its centre) and the ones
  // still waiting for approval.
  if (!self && d.approved())
    shown.node =
        mw::ui::mesh::Node{d.id(), d.name(), mw::fmt::meshSubLabel(l10n, d, now), meshStatus(d)};
  if (cells) *cells = std::move(cellTexts);
  return shown;
}

DesktopDevicesScreenModel::Prepared DesktopDevicesScreenModel::prepare(
    const std::vector<Shown>& shown, const QList<Device>& sorted, QString query,
    MeshNodeList peersBefore, QList<KeyedListModel::Row> rowsBefore, bool rowsUnique) {
  Prepared prepared;
  std::vector<mw::ui::mesh::Node> peers;
  peers.reserve(shown.size());
  QList<KeyedListModel::Row> rows;
  rows.reserve(static_cast<qsizetype>(shown.size()));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].timed) prepared.timed.push_back(i);
    if (keeps(shown[i], query)) {
      prepared.listed.push_back(i);
      rows.append(shown[i].row);
    }
    if (!shown[i].node) continue;
    const Device& d = sorted.at(static_cast<qsizetype>(i));
    peers.push_back(*shown[i].node);
    prepared.direct += d.connection().type() == ConnectionType::direct;
    prepared.relay += d.connection().type() == ConnectionType::relay;
    prepared.offline += !d.online();
  }
  prepared.peers = MeshNodeList(std::move(peers));
  prepared.peersDiffer = prepared.peers != peersBefore;
  if (!prepared.peersDiffer) prepared.peers = peersBefore;
  prepared.peersBefore = std::move(peersBefore);
  prepared.query = std::move(query);
  prepared.rows =
      KeyedListModel::plan(std::move(rowsBefore), rowsUnique, std::move(rows), kRowRoles.size());
  return prepared;
}

bool DesktopDevicesScreenModel::keeps(const Shown& shown, const QString& q) {
  // matches(), read from what was lowered when the device was formatted.
  return q.isEmpty() || shown.lowerName.contains(q) || shown.meshIp.contains(q) ||
         shown.lowerFqdn.contains(q);
}

void DesktopDevicesScreenModel::rebuildRows() {
  const std::vector<Shown>& shown = shown_.rows();
  const QString q = query_.trimmed().toLower();
  std::vector<std::size_t> listed;
  // listed_ holds places in shown_ as it stands (a change of shown_ resets
  // listedQuery_): the same search lists the same rows, and every row a
  // longer search keeps, the shorter one kept, so only those are looked at.
  if (listedQuery_ == q) return;
  const bool narrows = listedQuery_ && q.contains(*listedQuery_);
  if (narrows) {
    for (const std::size_t i : listed_)
      if (i < shown.size() && keeps(shown[i], q)) listed.push_back(i);
  } else {
    listed.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (keeps(shown[i], q)) listed.push_back(i);
  }
  QList<KeyedListModel::Row> rows;
  rows.reserve(static_cast<qsizetype>(listed.size()));
  for (const std::size_t i : listed) rows.append(shown[i].row);
  listed_ = std::move(listed);
  listedQuery_ = q;
  rows_->setRows(std::move(rows));
}
