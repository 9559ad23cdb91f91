/*
 * Turns the store's devices into what a desktop page shows: table rows, a mesh map and a current
 * device. A change of store, store content, language or selection runs rebuild(), which clears the
 * derived state, works out the current device and the mesh, then calls rebuildRows() and emits
 * changed(). A new search goes straight to rebuildRows(). The text getters read the store when
 * called, while noMatchText() also relies on listed_ as the last rebuildRows() left it.
 */
#include "desktop_devices_model.h"

#include "features/common/device_summaries.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_format.h"

namespace {

// Row values are matched to these names by position, so the 14 values appended in rebuildRows()
// must keep this order.
const QList<QByteArray> kRowRoles{
    "name",      "thisDevice", "waiting",    "nameTone",       "meshIp",
    "os",        "valueTone",  "connection", "connectionTone", "roles",
    "rolesTone", "shared",     "sharedTone", "accessibleName"};

QString meshStatus(const Device& d) {
  switch (d.connection().type()) {
    case ConnectionType::direct:
      return QStringLiteral("direct");
    case ConnectionType::relay:
      return QStringLiteral("relay");
    case ConnectionType::self:
      return QStringLiteral("self");
    default:
      // Types without a case of their own go by online(): an online device is drawn as direct even
      // though its type does not say so.
      return d.online() ? QStringLiteral("direct") : QStringLiteral("offline");
  }
}

QVariantMap meshNode(const QString& id, const QString& name, const QString& subLabel,
                     const QString& status) {
  return {{QStringLiteral("id"), id},
          {QStringLiteral("name"), name},
          {QStringLiteral("subLabel"), subLabel},
          {QStringLiteral("status"), status}};
}

CellTone connectionTone(ConnectionType type) {
  switch (type) {
    case ConnectionType::direct:
      return CellTone::Green;
    case ConnectionType::relay:
      return CellTone::Amber;
    case ConnectionType::offline:
      return CellTone::Red;
    default:
      return CellTone::Muted;
  }
}

QVariant tone(CellTone t) {
  return QVariant::fromValue(static_cast<int>(t));
}

}  // namespace

DesktopDevicesModel::DesktopDevicesModel(QObject* parent)
    : QObject(parent), rows_(new KeyedListModel(kRowRoles, this)) {
  connect(AppLanguage::instance(), &AppLanguage::changed, this, &DesktopDevicesModel::rebuild);
}

void DesktopDevicesModel::setStore(PruvelStore* store) {
  if (store_ == store) return;
  disconnect(storeChanged_);
  store_ = store;
  if (store)
    storeChanged_ = connect(store, &PruvelStore::changed, this, &DesktopDevicesModel::rebuild);
  rebuild();
}

void DesktopDevicesModel::setSelectedId(const QString& id) {
  if (selectedId_ == id) return;
  selectedId_ = id;
  rebuild();
}

void DesktopDevicesModel::setQuery(const QString& query) {
  if (query_ == query) return;
  query_ = query;
  // The mesh card and the selection ignore the search: only the rows move.
  rebuildRows();
  Q_EMIT changed();
}

bool DesktopDevicesModel::connected() const {
  return store_ && store_->local().connected();
}

QString DesktopDevicesModel::connectionText() const {
  const auto& l10n = AppLanguage::texts();
  return connected() ? l10n.devConnected() : l10n.devDisconnected();
}

QString DesktopDevicesModel::countText() const {
  const int online = store_ ? store_->onlineDeviceCount() : 0;
  const int total = store_ ? static_cast<int>(store_->devices().size()) : 0;
  return AppLanguage::texts().devOnlineCount(online, total);
}

QString DesktopDevicesModel::exitStatusText() const {
  if (!store_) return {};
  return mw::fmt::exitStatus(AppLanguage::texts(), store_->local(), store_->exitNodes());
}

bool DesktopDevicesModel::showBanner() const {
  return store_ && store_->lastError().has_value() && store_->loaded();
}

DesktopDevicesModel::Content DesktopDevicesModel::content() const {
  // Without a store, or before it has loaded, having no devices means Loading; Empty needs
  // loaded(). Devices already present win over both, loaded or not.
  if (!store_ || store_->devices().isEmpty())
    return store_ && store_->loaded() ? Content::Empty : Content::Loading;
  return Content::Devices;
}

QString DesktopDevicesModel::noMatchText() const {
  // listed_ is zero both for a search without hits and for a store without devices; the second is
  // ruled out here, as content() covers it.
  if (listed_ > 0 || !store_ || store_->devices().isEmpty()) return {};
  return AppLanguage::texts().devNoMatch(query_);
}

void DesktopDevicesModel::choose(const QString& deviceId) {
  if (!deviceId.isEmpty()) Q_EMIT select(deviceId);
}

// Expects q trimmed and lowered, as rebuildRows() passes it: name and fqdn are lowered before
// comparing, so a capital in q would not be found in them. An empty q keeps every device.
bool DesktopDevicesModel::matches(const Device& device, const QString& q) {
  if (q.isEmpty()) return true;
  return device.name().toLower().contains(q) || device.meshIp().contains(q) ||
         device.fqdn().toLower().contains(q);
}

void DesktopDevicesModel::rebuild() {
  // Cleared up front, so a dropped store leaves nothing of itself behind and meshPeers_ does not
  // grow with each rebuild.
  currentId_.clear();
  meshSelf_ = QVariant();
  meshPeers_.clear();
  meshLabel_.clear();
  if (store_) {
    const auto& l10n = AppLanguage::texts();
    const QDateTime now = MwFormat::instance()->now();
    const QList<Device> sorted = store_->sortedDevices();
    const std::optional<QString>& thisId = store_->thisDeviceId();

    // An id that is unset or no longer in the store falls through to the first device that is not
    // this one. With this device A and the sorted list A, B, C that gives B; with A alone, the
    // line after the loop picks A. selectedId_ itself is kept, so the choice returns if the device
    // does.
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
      meshSelf_ = meshNode(self->id(), self->name(), l10n.fmtYou(mw::ui::ltr(self->meshIp())),
                           QStringLiteral("self"));
    int direct = 0, relay = 0, offline = 0;
    for (const Device& d : sorted) {
      // This device is already in meshSelf_, and devices waiting for approval stay off the map;
      // both are left out of the counts as well.
      if ((thisId && d.id() == *thisId) || !d.approved()) continue;
      meshPeers_.append(
          meshNode(d.id(), d.name(), mw::fmt::meshSubLabel(l10n, d, now), meshStatus(d)));
      // A bool adds 0 or 1. Two counts go by the connection type and the third by online(), so the
      // three need not add up to the number of peers.
      direct += d.connection().type() == ConnectionType::direct;
      relay += d.connection().type() == ConnectionType::relay;
      offline += !d.online();
    }
    meshLabel_ = l10n.devMeshMapLabel(direct, relay, offline);
  }
  // Runs before the signal, so a view that reads noMatchText() on changed() finds the new listed_.
  rebuildRows();
  Q_EMIT changed();
}

void DesktopDevicesModel::rebuildRows() {
  QList<KeyedListModel::Row> rows;
  if (store_) {
    const auto& l10n = AppLanguage::texts();
    const QDateTime now = MwFormat::instance()->now();
    const std::optional<QString>& thisId = store_->thisDeviceId();
    // A query of "  NAS " searches for "nas", while noMatchText() quotes it as typed.
    const QString q = query_.trimmed().toLower();
    for (const Device& d : store_->sortedDevices()) {
      if (!matches(d, q)) continue;
      const bool self = thisId && d.id() == *thisId;
      const bool offline = !d.online();
      const QString label = mw::fmt::connectionLabel(l10n, d, now);
      const QString roles = mw::common::rolesSummary(l10n, d);
      const QString shared = mw::common::sharedSummary(l10n, d);
      const bool onlyGameHost =
          d.roles().gameHost() && !d.roles().exitNode() && !d.roles().subnetRouter();
      // The tone is read off the finished text: a summary equal to the dash counts as no roles.
      // Violet needs game host to be the sole one of the three roles tested above; with exit node
      // added it turns Soft.
      const CellTone rolesTone = roles == l10n.noneDash() ? CellTone::Muted
                                 : onlyGameHost           ? CellTone::Violet
                                                          : CellTone::Soft;
      rows.append(
          {d.id(),
           {d.name(), self, !d.approved(), tone(offline ? CellTone::Muted : CellTone::Text),
            d.meshIp(), mw::fmt::osLabel(d), tone(offline ? CellTone::Muted : CellTone::Soft),
            self ? l10n.noneDash() : QStringLiteral("● ") + label,
            tone(self ? CellTone::Muted : connectionTone(d.connection().type())), roles,
            tone(rolesTone), shared,
            tone(shared == l10n.noneDash() ? CellTone::Muted : CellTone::Soft),
            d.name() + QStringLiteral(", ") + (self ? l10n.devThisDevice() : label)}});
    }
  }
  // Taken before the move, after which rows can no longer be relied on to hold the list.
  listed_ = static_cast<int>(rows.size());
  rows_->setRows(std::move(rows));
}
