#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "core/models/device.h"
#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/store_page_model.h"
#include "ui/mw_tone.h"

// The phone home page: the header (bell, account), the connection card of
// this device (the simulated switch, the Online / Direct / Relay tiles, the
// exit row) and the user's other devices. Row tones are the kit's Tone
// values, coloured by the theme as they are.
class MobileHomeScreenModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int unread READ unread NOTIFY changed FINAL)
  Q_PROPERTY(QString bellLabel READ bellLabel NOTIFY changed FINAL)
  Q_PROPERTY(bool hasMe READ hasMe NOTIFY changed FINAL)
  Q_PROPERTY(QString meName READ meName NOTIFY changed FINAL)
  Q_PROPERTY(int meAvatar READ meAvatar NOTIFY changed FINAL)
  Q_PROPERTY(bool connected READ connected NOTIFY changed FINAL)
  Q_PROPERTY(QString connectionTitle READ connectionTitle NOTIFY changed FINAL)
  Q_PROPERTY(QString thisDeviceLine READ thisDeviceLine NOTIFY changed FINAL)
  // The connection card's tiles, keyed "online", "direct", "relay": label,
  // value, tone (of the value), loading (no value yet: a spinner stands in
  // its place).
  Q_PROPERTY(KeyedListModel* tiles READ tiles CONSTANT FINAL)
  Q_PROPERTY(QString exitValue READ exitValue NOTIFY changed FINAL)
  Q_PROPERTY(QString exitLabel READ exitLabel NOTIFY changed FINAL)
  Q_PROPERTY(bool showError READ showError NOTIFY changed FINAL)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
  Q_PROPERTY(bool showLoading READ showLoading NOTIFY changed FINAL)
  Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed FINAL)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed FINAL)
  // Rows keyed by device id: name, line, dotTone, online, latency,
  // latencyTone, semantics.
  Q_PROPERTY(KeyedListModel* devices READ devices CONSTANT FINAL)

 public:
  explicit MobileHomeScreenModel(QObject* parent = nullptr);

  int unread() const;
  QString bellLabel() const;
  bool hasMe() const { return store_ && store_->me().has_value(); }
  QString meName() const { return hasMe() ? store_->me()->name() : QString(); }
  int meAvatar() const { return hasMe() ? store_->me()->summary().avatar() : 0; }
  bool connected() const { return store_ && store_->local().connected(); }
  QString connectionTitle() const;
  QString thisDeviceLine() const;
  KeyedListModel* tiles() const { return tiles_; }
  QString onlineTile() const;
  QString directTile() const;
  QString relayTile() const;
  // A device list has come, so the tiles have counts to show.
  bool hasCounts() const;
  // No counts yet and no failure: the tiles show they are loading.
  bool tilesWaiting() const { return !hasCounts() && !showError(); }
  QString exitValue() const;
  QString exitLabel() const;
  // From the first failed refresh until one ends without a failure.
  bool showError() const { return store_ && store_->loaded() && store_->failure().has_value(); }
  // The last data kept, or, before any device list came, what failed.
  QString errorText() const;
  // The empty note only once a device list has said so; before one came,
  // the loading block, or the error banner alone once a refresh failed.
  bool showLoading() const {
    return store_ && !store_->devicesLoaded() && store_->devices().isEmpty() && !showError();
  }
  bool showEmpty() const {
    return store_ && store_->devicesLoaded() && store_->devices().isEmpty();
  }
  bool refreshing() const { return store_ && store_->refreshing(); }
  KeyedListModel* devices() const { return devices_; }

  Q_INVOKABLE void setConnected(bool on);
  Q_INVOKABLE void openNotifications();
  Q_INVOKABLE void openAccount();
  Q_INVOKABLE void openExit();
  Q_INVOKABLE void openDevice(const QString& deviceId);
  Q_INVOKABLE void refresh();

 private:
  void rebuild() override;
  void refreshTiles();

  KeyedListModel* tiles_;
  KeyedListModel* devices_;
};
