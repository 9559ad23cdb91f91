#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/state/keyed_list_model.h"
#include "share_flow_model.h"

// The view-model of the phone share sheet: friend bubbles, the three parts as
// toggle rows, the LAN and cap pickers, the duration and Send. Ports are not
// edited here; the sheet turns no role on.
class MobileShareModel : public ShareFlowModel {
  Q_OBJECT
  QML_ELEMENT
  // Rows: key (user id), name, avatar, chosen.
  Q_PROPERTY(KeyedListModel* friendBubbles READ friendBubbles CONSTANT)
  Q_PROPERTY(QString deviceSubtitle READ deviceSubtitle NOTIFY changed)
  Q_PROPERTY(bool deviceSubtitleMono READ deviceSubtitleMono NOTIFY changed)
  Q_PROPERTY(QString lanSubtitle READ lanSubtitle NOTIFY changed)
  Q_PROPERTY(QString exitSubtitle READ exitSubtitle NOTIFY changed)
  Q_PROPERTY(QString capValue READ capValue NOTIFY changed)
  Q_PROPERTY(QString invisibleNote READ invisibleNote NOTIFY changed)
  Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed)

 public:
  explicit MobileShareModel(QObject* parent = nullptr);

  KeyedListModel* friendBubbles() const { return friendBubbles_; }
  QString deviceSubtitle() const;
  bool deviceSubtitleMono() const { return draft_ && !draft_->allPorts; }
  QString lanSubtitle() const;
  QString exitSubtitle() const;
  QString capValue() const;
  QString invisibleNote() const;
  QString sendLabel() const;

  // The LAN row's check: on with nothing chosen opens the picker.
  Q_INVOKABLE void setLanOn(bool on);
  Q_INVOKABLE void pickLan();
  Q_INVOKABLE void pickCap();
  // The Invite bubble: opens the add-friend dialog and leaves it be.
  Q_INVOKABLE void invite();

  // What the pickers close with, applied to the draft.
  void applyLanChoice(const QStringList& ips);
  void applyCapChoice(int gb);

 protected:
  bool useCachedDetail() const override { return true; }
  void refreshLists() override;

 private:
  QCoro::Task<> runPickLan();
  QCoro::Task<> runPickCap();

  KeyedListModel* friendBubbles_;
};

// The LAN picker: a check list of the device's LAN devices.
class ShareLanPickerModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // [{ip, name}], as the sheet opens it with.
  Q_PROPERTY(QVariantList devices READ devices WRITE setDevices NOTIFY changed)
  // The choice it opens with; set once.
  Q_PROPERTY(QStringList initial READ selectedIps WRITE setInitial NOTIFY changed)
  // Rows: key (ip), name, ticked.
  Q_PROPERTY(KeyedListModel* rows READ rows CONSTANT)
  Q_PROPERTY(QStringList selectedIps READ selectedIps NOTIFY changed)

 public:
  explicit ShareLanPickerModel(QObject* parent = nullptr);

  const QVariantList& devices() const { return devices_; }
  void setDevices(const QVariantList& devices);
  void setInitial(const QStringList& ips);
  KeyedListModel* rows() const { return rows_; }
  const QStringList& selectedIps() const { return selected_; }

  Q_INVOKABLE void toggle(const QString& ip);

 Q_SIGNALS:
  void changed();

 private:
  void rebuild();

  QVariantList devices_;
  QStringList selected_;
  bool seeded_ = false;
  KeyedListModel* rows_;
};

// The cap choices: 5, 10, 25, 50 GB a month or no cap (0).
class ShareCapChoicesModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool capOn READ capOn WRITE setCapOn NOTIFY changed)
  Q_PROPERTY(int capGb READ capGb WRITE setCapGb NOTIFY changed)
  // [{value, label, selected}] in the offered order.
  Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)

 public:
  explicit ShareCapChoicesModel(QObject* parent = nullptr);

  bool capOn() const { return capOn_; }
  void setCapOn(bool on);
  int capGb() const { return capGb_; }
  void setCapGb(int gb);
  QVariantList choices() const;

 Q_SIGNALS:
  void changed();

 private:
  bool capOn_ = true;
  int capGb_ = 10;
};

// "25 GB / month", or "no cap" for 0.
QString capChoiceLabel(int gb);
