/*
 * Feeds the phone home page from the store: plain properties are computed on each read, while the
 * tiles and the device rows are pushed into two keyed list models. A rebuild refreshes the tiles,
 * then the device rows, and only then emits the signal that makes bindings read the properties
 * again. The store may be absent, so each getter has an answer without one. Actions either go to
 * the navigator or start work on the store without waiting for it.
 */
#include "mobile_home_screen_model.h"

#include "core/navigation/dest.h"
#include "core/navigation/navigator.h"
#include "features/common/connection_tone.h"
#include "features/common/device_summaries.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/home_texts.h"
#include "ui/describe_error.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"
#include "ui/mw_format.h"

MobileHomeScreenModel::MobileHomeScreenModel(QObject* parent)
    : StorePageModel(parent),
      tiles_(new KeyedListModel({"label", "value", "tone", "loading"}, this)),
      devices_(new KeyedListModel(
          {"name", "line", "dotTone", "online", "latency", "latencyTone", "semantics"}, this)) {
  // The card shows its tiles, loading, before a store arrives.
  refreshTiles();
}

// Without a store the count is zero, which also gives the bell its plain label.
int MobileHomeScreenModel::unread() const {
  return store_ ? static_cast<int>(store_->notifications().unread()) : 0;
}

QString MobileHomeScreenModel::bellLabel() const {
  const int n = unread();
  return n > 0 ? CommonViewsTexts::of().shellNotificationsUnread(n)
               : CommonViewsTexts::of().shellNotifications();
}

QString MobileHomeScreenModel::connectionTitle() const {
  return connected() ? HomeTexts::of().homeConnected() : HomeTexts::of().homeDisconnected();
}

QString MobileHomeScreenModel::thisDeviceLine() const {
  // No store and no device of its own lead to the same "not set" text.
  const auto device = store_ ? store_->thisDevice() : std::nullopt;
  if (!device) return HomeTexts::of().homeNotSet();
  return device->name() + QStringLiteral(" · ") + device->meshIp();
}

// A list that already holds devices counts even while the loaded flag is false. An empty list
// counts only once that flag is set, so "0/0" is not shown too early.
bool MobileHomeScreenModel::hasCounts() const {
  return store_ && (store_->devicesLoaded() || !store_->devices().isEmpty());
}

// Before a device list came, no count is known: the tiles load, and once a
// refresh failed without one, they show a dash beside the error banner.
QString MobileHomeScreenModel::onlineTile() const {
  // The empty text goes with the tile's loading flag, as both follow tilesWaiting. Past this line
  // a store is certain, because hasCounts is false without one.
  if (!hasCounts()) return tilesWaiting() ? QString() : QStringLiteral("—");
  return QStringLiteral("%1/%2").arg(store_->onlineDeviceCount()).arg(store_->devices().size());
}

QString MobileHomeScreenModel::directTile() const {
  if (!hasCounts()) return tilesWaiting() ? QString() : QStringLiteral("—");
  // Every online device that is not relayed counts as direct: 5 online with 2 relayed gives 3.
  return QString::number(store_->onlineDeviceCount() - store_->relayDeviceCount());
}

QString MobileHomeScreenModel::relayTile() const {
  if (!hasCounts()) return tilesWaiting() ? QString() : QStringLiteral("—");
  return QString::number(store_->relayDeviceCount());
}

QString MobileHomeScreenModel::exitValue() const {
  // Without a store the row reads as it does with the exit mode off and no exit nodes.
  if (!store_) return mw::fmt::exitRowValue(AppLanguage::texts(), ExitMode::off, {}, ExitNodes());
  return mw::fmt::exitRowValue(AppLanguage::texts(), store_->local(), store_->exitNodes());
}

QString MobileHomeScreenModel::exitLabel() const {
  return HomeTexts::of().homeExitNode() + QStringLiteral(": ") + exitValue();
}

void MobileHomeScreenModel::refreshTiles() {
  const HomeTexts& texts = HomeTexts::of();
  // Read once, so the three tiles of one refresh share the same loading state.
  const bool loading = tilesWaiting();
  const auto tile = [this, loading](const char* key, const QString& label, const QString& value,
                                    Tone::Value tone) {
    return tiles_->row(QString::fromLatin1(key), {{"label", label},
                                                  {"value", value},
                                                  {"tone", static_cast<int>(tone)},
                                                  {"loading", loading}});
  };
  tiles_->setRows({tile("online", texts.homeOnline(), onlineTile(), Tone::Value::Text),
                   tile("direct", texts.homeDirect(), directTile(), Tone::Value::Green),
                   tile("relay", texts.homeRelay(), relayTile(), Tone::Value::Amber)});
}

void MobileHomeScreenModel::rebuild() {
  const AppLocalizations& l10n = AppLanguage::texts();
  // One time for all rows, so their latency and connection labels are measured against the same
  // moment.
  const QDateTime now = MwFormat::instance()->now();
  refreshTiles();
  QList<KeyedListModel::Row> rows;
  // Without a store the list stays empty, and setting it below clears rows left from before.
  if (store_) {
    const auto thisId = store_->thisDeviceId();
    for (const Device& d : store_->sortedDevices()) {
      // This device has its own card and is left out of the list. While its id is unknown, no
      // device can be recognised as this one and all are listed.
      if (thisId && d.id() == *thisId) continue;
      QString line = mw::ui::ltr(d.meshIp());
      const QString suffix = mw::common::roleSuffix(l10n, d);
      // The separator is added only with a role, so a device without one does not end in a stray
      // dot.
      if (!suffix.isEmpty()) line += QStringLiteral(" · ") + suffix;
      rows.append(devices_->row(
          d.id(),
          {{"name", d.name()},
           {"line", line},
           {"dotTone",
            static_cast<int>(mw::common::connectionTone(mw::common::ConnectionToneCase::HomeDot,
                                                        d.connection().type(), d.online()))},
           {"online", d.online()},
           {"latency", mw::fmt::latencyLabel(l10n, d, now)},
           {"latencyTone",
            static_cast<int>(mw::common::connectionTone(mw::common::ConnectionToneCase::HomeLatency,
                                                        d.connection().type(), d.online()))},
           {"semantics",
            d.name() + QStringLiteral(", ") + mw::fmt::connectionLabel(l10n, d, now)}}));
    }
  }
  // The rows are in place before the signal goes out, so a handler that looks at the list finds
  // the new ones.
  devices_->setRows(std::move(rows));
  Q_EMIT changed();
}

void MobileHomeScreenModel::setConnected(bool on) {
  // Nothing is stored in this model: the connected property reads the store's local state, so the
  // switch shows what the store holds rather than what was asked for. Without a store the call
  // does nothing.
  if (store_) mw::common::runDetached(store_->local().setConnected(on), "switch the connection");
}

void MobileHomeScreenModel::openNotifications() {
  Navigator::instance()->openNotifications();
}

void MobileHomeScreenModel::openAccount() {
  Navigator::instance()->go(Dest::Settings);
}

void MobileHomeScreenModel::openExit() {
  Navigator::instance()->go(Dest::ExitNodes);
}

void MobileHomeScreenModel::openDevice(const QString& deviceId) {
  Navigator::instance()->openDevice(deviceId);
}

void MobileHomeScreenModel::refresh() {
  if (store_) mw::common::runDetached(store_->refresh(), "refresh the home page");
}

QString MobileHomeScreenModel::errorText() const {
  // Past this line both the store and its failure exist, since showError requires them; the reads
  // below rely on it.
  if (!showError()) return {};
  // With a device list already loaded, a short note that the refresh failed is enough. Before
  // that, the failure itself is described in the app's language.
  if (store_->devicesLoaded()) return HomeTexts::of().homeRefreshFailed();
  return describeErrorCode(store_->failure()->code(), store_->failure()->message(),
                           AppLanguage::instance()->code());
}
