#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include "core/state/keyed_list_model.h"
#include "share_flow_model.h"

// The view-model of DesktopShareScreen: the three steps (friend, what the
// friend gets, limits) over one share draft. The page binds `store`,
// `deviceId` and `friendId`, calls `load()` once, and closes on `done()`.
class DesktopShareScreenModel : public ShareFlowModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed FINAL)
  // Rows: key (user id), name, avatar, status, online, chosen, label.
  Q_PROPERTY(KeyedListModel* friendOptions READ friendOptions CONSTANT FINAL)
  Q_PROPERTY(bool noFriends READ noFriends NOTIFY changed FINAL)
  Q_PROPERTY(QString whatTitle READ whatTitle NOTIFY changed FINAL)
  Q_PROPERTY(QString deviceSubtitle READ deviceSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(bool allPorts READ allPorts NOTIFY changed FINAL)
  // The ports segments, keyed "all" and "selected": value (whether all
  // ports), label.
  Q_PROPERTY(KeyedListModel* portSegments READ portSegments CONSTANT FINAL)
  // Rows: key (index), text, removeLabel.
  Q_PROPERTY(KeyedListModel* portChips READ portChips CONSTANT FINAL)
  Q_PROPERTY(QString lanSubtitle READ lanSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(bool offerSubnetTurnOn READ offerSubnetTurnOn NOTIFY changed FINAL)
  // Rows: key (ip), name, ip, label, ticked, smartHome, virtualIp.
  Q_PROPERTY(KeyedListModel* lanRows READ lanRows CONSTANT FINAL)
  // Empty while every LAN device is listed.
  Q_PROPERTY(QString showMoreText READ showMoreText NOTIFY changed FINAL)
  Q_PROPERTY(QString lanExplanation READ lanExplanation NOTIFY changed FINAL)
  Q_PROPERTY(QString exitSubtitle READ exitSubtitle NOTIFY changed FINAL)
  Q_PROPERTY(bool offerExitTurnOn READ offerExitTurnOn NOTIFY changed FINAL)
  // Empty while the exit note stands instead.
  Q_PROPERTY(QString internetOnlyLine READ internetOnlyLine NOTIFY changed FINAL)
  Q_PROPERTY(QString capText READ capText NOTIFY changed FINAL)
  Q_PROPERTY(int capGb READ capGb NOTIFY changed FINAL)
  Q_PROPERTY(QString invisibleNote READ invisibleNote NOTIFY changed FINAL)
  Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY changed FINAL)
  Q_PROPERTY(QString summaryPorts READ summaryPorts NOTIFY changed FINAL)
  // Rows: key (ip), name, address.
  Q_PROPERTY(KeyedListModel* summaryLan READ summaryLan CONSTANT FINAL)
  // Empty while the exit part is not sent.
  Q_PROPERTY(QString summaryExit READ summaryExit NOTIFY changed FINAL)
  Q_PROPERTY(QString endsText READ endsText NOTIFY changed FINAL)
  Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed FINAL)

 public:
  explicit DesktopShareScreenModel(QObject* parent = nullptr);

  const QString& query() const { return query_; }
  void setQuery(const QString& query);
  KeyedListModel* friendOptions() const { return friendOptions_; }
  bool noFriends() const { return !store_ || store_->friends().isEmpty(); }
  QString whatTitle() const;
  QString deviceSubtitle() const;
  bool allPorts() const { return !draft_ || draft_->allPorts; }
  KeyedListModel* portSegments() const { return portSegments_; }
  KeyedListModel* portChips() const { return portChips_; }
  QString lanSubtitle() const;
  bool offerSubnetTurnOn() const;
  KeyedListModel* lanRows() const { return lanRows_; }
  QString showMoreText() const;
  QString lanExplanation() const;
  QString exitSubtitle() const;
  bool offerExitTurnOn() const;
  QString internetOnlyLine() const;
  const QString& capText() const { return capText_; }
  int capGb() const { return draft_ ? draft_->capGb : 10; }
  QString invisibleNote() const;
  QString summaryTitle() const;
  // "all ports", "2 ports"; empty while the device part is off.
  QString summaryPorts() const;
  KeyedListModel* summaryLan() const { return summaryLan_; }
  QString summaryExit() const;
  QString endsText() const;
  QString sendLabel() const;

  // The friends that pass the search, in store order.
  QList<Friend> visibleFriends() const;
  // The range the friend will see the LAN under ("10.77.1.x").
  QString rangeText() const;
  // "192.168.1.20" seen by the friend; empty without a recipient.
  QString virtualIp(const QString& lanIp) const;
  // None for an exit-capable device with the role on.
  std::optional<QString> exitNote() const;

  Q_INVOKABLE void setAllPorts(bool all);
  Q_INVOKABLE void removePort(int index);
  // Opens the port dialog and adds what it returns.
  Q_INVOKABLE void addPort();
  // An equal rule already listed changes nothing.
  void addRule(const PortRule& rule);
  Q_INVOKABLE void setIncludeLan(bool on);
  Q_INVOKABLE void setLanSelected(const QString& ip, bool selected);
  Q_INVOKABLE void showAllLan();
  Q_INVOKABLE void turnOnSubnet();
  Q_INVOKABLE void turnOnExit();
  Q_INVOKABLE void toggleCap();
  // Every change of the cap field's text.
  Q_INVOKABLE void editCap(const QString& text);
  // "Add friend" of the empty friend list: the shell leaves the share page
  // for the friends page.
  Q_INVOKABLE void addFriend();

 protected:
  void rebuild() override;

 private:
  QCoro::Task<> runAddPort();
  QCoro::Task<> runTurnOn(bool subnet);

  QString query_;
  bool showAllLan_ = false;
  QString capText_ = QStringLiteral("10");
  bool capSeeded_ = false;
  KeyedListModel* friendOptions_;
  KeyedListModel* portSegments_;
  KeyedListModel* portChips_;
  KeyedListModel* lanRows_;
  KeyedListModel* summaryLan_;
};
