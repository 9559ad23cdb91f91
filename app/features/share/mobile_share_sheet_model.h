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
class MobileShareSheetModel : public ShareFlowModel {
  Q_OBJECT
  QML_ELEMENT
  // Rows: key (user id), name, avatar, chosen.
  Q_PROPERTY(KeyedListModel* friendBubbles READ friendBubbles CONSTANT FINAL)
  Q_PROPERTY(QString deviceSubtitle READ deviceSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(bool deviceSubtitleMono READ deviceSubtitleMono NOTIFY changed FINAL)
  Q_PROPERTY(QString lanSubtitle READ lanSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(QString exitSubtitle READ exitSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(QString capValue READ capValue NOTIFY changed FINAL)
  Q_PROPERTY(QString invisibleNote READ invisibleNote NOTIFY changed FINAL)
  Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed FINAL)

 public:
  explicit MobileShareSheetModel(QObject* parent = nullptr);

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
  void rebuild() override;

 private:
  QCoro::Task<> runPickLan();
  QCoro::Task<> runPickCap();

  KeyedListModel* friendBubbles_;
};
