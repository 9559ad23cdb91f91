#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"
#include "share_draft.h"

// What the desktop share page and the phone share sheet have in common: the
// device and the friend they were opened for, loading the device's detail,
// the draft seeded from it, the recipient's name and sending. The screens'
// own models add what they show.
class ShareFlowModel : public StorePageModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY changed FINAL)
  // A user id, or null/undefined/"" for none.
  Q_PROPERTY(QVariant friendId READ friendIdValue WRITE setFriendId NOTIFY changed FINAL)
  Q_PROPERTY(bool ready READ ready NOTIFY changed FINAL)
  Q_PROPERTY(bool failed READ failed NOTIFY changed FINAL)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
  Q_PROPERTY(QString deviceName READ deviceName NOTIFY changed FINAL)
  Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
  Q_PROPERTY(QString friendName READ friendName NOTIFY changed FINAL)
  Q_PROPERTY(bool canSend READ canSend NOTIFY changed FINAL)
  Q_PROPERTY(ShareDurations::ShareDuration duration READ duration NOTIFY changed FINAL)
  Q_PROPERTY(bool includeDevice READ includeDevice NOTIFY changed FINAL)
  Q_PROPERTY(bool subnetRole READ subnetRole NOTIFY changed FINAL)
  Q_PROPERTY(bool lanEffective READ lanEffective NOTIFY changed FINAL)
  Q_PROPERTY(bool exitAllowed READ exitAllowed NOTIFY changed FINAL)
  Q_PROPERTY(bool exitEffective READ exitEffective NOTIFY changed FINAL)
  Q_PROPERTY(bool capOn READ capOn NOTIFY changed FINAL)
  Q_PROPERTY(int count READ count NOTIFY changed FINAL)
  // The duration segments: rows keyed by the ShareDuration's name, value (a
  // ShareDuration) and label.
  Q_PROPERTY(KeyedListModel* durationSegments READ durationSegments CONSTANT FINAL)

 public:
  explicit ShareFlowModel(QObject* parent = nullptr);
  ~ShareFlowModel() override;

  const QString& deviceId() const { return deviceId_; }
  void setDeviceId(const QString& id);
  const std::optional<QString>& friendId() const { return friendId_; }
  QVariant friendIdValue() const { return friendId_ ? QVariant(*friendId_) : QVariant(); }
  void setFriendId(const QVariant& id);

  // None until the detail has loaded.
  ShareDraft* draft() const { return draft_.get(); }
  bool ready() const { return draft_ != nullptr && shownDevice().has_value(); }
  bool failed() const { return !draft_ && !errorText_.isEmpty(); }
  const QString& errorText() const { return errorText_; }
  bool busy() const { return busy_.busy(); }
  // The store's record of the device, or the draft's copy once the store
  // has lost it.
  std::optional<Device> shownDevice() const;
  QString deviceName() const;
  QString title() const;
  // The recipient's name; "…" with no recipient or one who is no friend.
  QString friendName() const;
  // A recipient who is one of the user's friends, and no send running.
  bool canSend() const;
  ShareDuration duration() const { return draft_ ? draft_->duration : ShareDuration::OneDay; }
  bool includeDevice() const { return draft_ && draft_->includeDevice; }
  bool subnetRole() const { return draft_ && draft_->subnetRole(); }
  bool lanEffective() const { return draft_ && draft_->lanEffective(); }
  bool exitAllowed() const { return draft_ && draft_->exitAllowed(); }
  bool exitEffective() const { return draft_ && draft_->exitEffective(); }
  bool capOn() const { return draft_ && draft_->capOn; }
  int count() const { return draft_ ? draft_->count() : 0; }
  KeyedListModel* durationSegments() const { return durationSegments_; }
  // The number of the store's devices other than the shared one.
  int otherDeviceCount() const;
  // The LAN devices of the store's cached detail of the device.
  QList<LanDevice> lanDevices() const;

  // Loads (again, after a failure) and seeds the draft.
  Q_INVOKABLE void load();
  Q_INVOKABLE void chooseFriend(const QString& userId);
  Q_INVOKABLE void setIncludeDevice(bool on);
  Q_INVOKABLE void setIncludeExit(bool on);
  void setDuration(ShareDuration duration);
  // QML form: a number that is no ShareDuration does nothing.
  Q_INVOKABLE void setDuration(int duration);
  Q_INVOKABLE void send();

  // The recipient the flow starts with: the given friend, else the first
  // online friend, else the first friend.
  static std::optional<QString> defaultRecipient(const std::optional<QString>& friendId,
                                                 const QList<Friend>& friends);

 Q_SIGNALS:
  // A send went through: the screen closes (with no result).
  void closeRequested(const QVariant& result);

 protected:
  void edit(const std::function<void(ShareDraft&)>& change);
  // The duration segments anew, then `changed()`; runs whenever anything the
  // flow shows may have changed. A screen with lists of its own brings them
  // up to date in its override and calls this last.
  void rebuild() override;

  QString deviceId_;
  std::optional<QString> friendId_;
  std::unique_ptr<ShareDraft> draft_;
  QString errorText_;
  BusyState busy_{[this] { rebuild(); }};
  // A detail the store has cached is used without loading it again.
  bool useCachedDetail_ = false;

 private:
  QCoro::Task<> runLoad();
  KeyedListModel* durationSegments_;
  QCoro::Task<> runSend();
  void seed(const DeviceDetail& detail);
};
