#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>

#include "core/models/device.h"
#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/device_facts.h"

// The view-model of the selected-device card on the desktop devices page:
// what it shows of `deviceId` in `store` (nothing while `found` is false),
// the connection chip's facts among it, and its actions.
class SelectedPanelModel : public DeviceFacts {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString subLine READ subLine NOTIFY changed FINAL)
  Q_PROPERTY(bool thisDevice READ thisDevice NOTIFY changed FINAL)
  Q_PROPERTY(QString meshIp READ meshIp NOTIFY changed FINAL)
  Q_PROPERTY(QString fqdn READ fqdn NOTIFY changed FINAL)
  Q_PROPERTY(QString endpoint READ endpoint NOTIFY changed FINAL)
  Q_PROPERTY(QString keyExpires READ keyExpires NOTIFY changed FINAL)
  // Rows, in the order the card shows them: text, mono, tone (a
  // Tone::Value: Violet for the game host, Cyan for the other roles).
  Q_PROPERTY(KeyedListModel* pills READ pills CONSTANT FINAL)
  Q_PROPERTY(bool showExitRow READ showExitRow NOTIFY changed FINAL)
  Q_PROPERTY(bool exitOn READ exitOn NOTIFY changed FINAL)
  Q_PROPERTY(QString exitHelp READ exitHelp NOTIFY changed FINAL)
  // Rows for the avatar stack, keyed by the user id: name, avatar.
  Q_PROPERTY(KeyedListModel* sharedUsers READ sharedUsers CONSTANT FINAL)
  Q_PROPERTY(QString sharingText READ sharingText NOTIFY changed FINAL)
  Q_PROPERTY(bool canPing READ canPing NOTIFY changed FINAL)
  // The pills of the store's device whose pills take the most room, and
  // whether any device shows the exit-node row: the card keeps their room
  // for every device, so choosing another moves nothing below it.
  Q_PROPERTY(KeyedListModel* roomPills READ roomPills CONSTANT FINAL)
  Q_PROPERTY(bool exitRowSomewhere READ exitRowSomewhere NOTIFY changed FINAL)

 public:
  explicit SelectedPanelModel(QObject* parent = nullptr);

  QString subLine() const;
  bool thisDevice() const;
  QString meshIp() const;
  QString fqdn() const;
  QString endpoint() const;
  QString keyExpires() const;
  KeyedListModel* pills() const { return pills_; }
  bool showExitRow() const;
  bool exitOn() const;
  QString exitHelp() const;
  KeyedListModel* sharedUsers() const { return sharedUsers_; }
  QString sharingText() const;
  bool canPing() const { return found() && !thisDevice(); }
  KeyedListModel* roomPills() const { return roomPills_; }
  bool exitRowSomewhere() const { return exitRowSomewhere_; }

  // The identity row: the width the chip gets when the name and the chip
  // share `available` and want `nameWidth` and `chipWidth`. When both do
  // not fit, the name takes what it needs as long as the chip keeps half;
  // past that both elide at half, so neither pushes the other out or runs
  // over it.
  Q_INVOKABLE static double chipWidth(double available, double nameWidth, double chipWidth);
  // Whether the chip stands on a line of its own under the name and the
  // sub-line: when the name and the chip do not both fit beside each other,
  // so the name has the row (a twelve-letter name and "Direct · 12 ms" in
  // the panel beside the mesh card).
  Q_INVOKABLE static bool chipBelow(double available, double nameWidth, double chipWidth);

  Q_INVOKABLE void rename();
  Q_INVOKABLE void setExitNode(bool on);
  Q_INVOKABLE void share();
  Q_INVOKABLE void copyIp();
  Q_INVOKABLE void ping();

 private:
  void rebuild() override;
  // The pills' texts follow the language too.
  void languageChanged() override { rebuild(); }
  void refreshRows();

  KeyedListModel* pills_;
  KeyedListModel* sharedUsers_;
  KeyedListModel* roomPills_;
  bool exitRowSomewhere_ = false;
};
