#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

#include "core/local/readiness_check.h"
#include "gaming_page_model.h"

// The view-model of DesktopGamingScreen: the live room (its card, its ping
// matrix and the readiness check of this PC for it) or the no-room card,
// above what every gaming page shows.
class DesktopGamingModel : public GamingPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY changed)
  Q_PROPERTY(QString roomId READ roomId NOTIFY changed)
  Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
  Q_PROPERTY(QString gameName READ gameName NOTIFY changed)
  Q_PROPERTY(QString gameAbbr READ gameAbbr NOTIFY changed)
  Q_PROPERTY(QString liveText READ liveText NOTIFY changed)
  Q_PROPERTY(QString serverAddress READ serverAddress NOTIFY changed)
  Q_PROPERTY(bool lanEmulation READ lanEmulation NOTIFY changed)
  Q_PROPERTY(QString hostTag READ hostTag NOTIFY changed)
  Q_PROPERTY(QVariantList members READ members NOTIFY changed)
  Q_PROPERTY(bool owner READ owner NOTIFY changed)
  Q_PROPERTY(bool canHostHere READ canHostHere NOTIFY changed)
  Q_PROPERTY(QStringList matrixNames READ matrixNames NOTIFY changed)
  // [{name, cells: [{text, tone}]}]
  Q_PROPERTY(QVariantList matrixRows READ matrixRows NOTIFY changed)
  Q_PROPERTY(QString jitterText READ jitterText NOTIFY changed)
  Q_PROPERTY(QString lossText READ lossText NOTIFY changed)
  Q_PROPERTY(QString bestHostText READ bestHostText NOTIFY changed)
  // False until a readiness check of the room has finished.
  Q_PROPERTY(bool checked READ checked NOTIFY changed)
  Q_PROPERTY(bool checking READ checking NOTIFY changed)
  // [{dot, text, before, mono, after, port, notes}]
  Q_PROPERTY(QVariantList checks READ checks NOTIFY changed)

 public:
  explicit DesktopGamingModel(QObject* parent = nullptr);

  bool hasRoom() const { return room().has_value(); }
  QString roomId() const;
  QString roomName() const;
  QString gameName() const;
  QString gameAbbr() const;
  QString liveText() const;
  QString serverAddress() const;
  bool lanEmulation() const;
  QString hostTag() const;
  QVariantList members() const;
  bool owner() const;
  bool canHostHere() const;
  QStringList matrixNames() const;
  QVariantList matrixRows() const;
  QString jitterText() const;
  QString lossText() const;
  QString bestHostText() const;
  bool checked() const { return checks_.has_value(); }
  bool checking() const { return checking_; }
  QVariantList checks() const;

  // Runs the readiness check again; nothing while one runs.
  Q_INVOKABLE void recheck();
  Q_INVOKABLE void hostHere();
  // The owner's close, after the confirmation.
  Q_INVOKABLE void closeRoom();
  Q_INVOKABLE void leave();
  // A friends' room row: joins without opening anything.
  Q_INVOKABLE void joinFriendRoom(const QString& roomId);

 protected:
  void storeChanged() override;

 private:
  std::optional<Room> room() const;
  QCoro::Task<> runCheck();
  void runStore(std::function<QCoro::Task<>(PruvelStore&)> action, const char* what);

  QString checkedRoomId_;
  std::optional<QList<ReadinessCheck>> checks_;
  bool checking_ = false;
  // Only the latest check's answer counts.
  int checkSerial_ = 0;
};
