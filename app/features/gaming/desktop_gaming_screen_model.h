#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/local/readiness_check.h"
#include "core/state/keyed_list_model.h"
#include "features/common/busy_state.h"
#include "gaming_page_model.h"

// The view-model of DesktopGamingScreen: the live room (its card, its ping
// matrix and the readiness check of this PC for it) or the no-room card,
// above what every gaming page shows.
class DesktopGamingScreenModel : public GamingPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY changed FINAL)
  Q_PROPERTY(QString roomId READ roomId NOTIFY changed FINAL)
  Q_PROPERTY(QString roomName READ roomName NOTIFY changed FINAL)
  Q_PROPERTY(QString gameName READ gameName NOTIFY changed FINAL)
  Q_PROPERTY(QString gameAbbr READ gameAbbr NOTIFY changed FINAL)
  Q_PROPERTY(QString liveText READ liveText NOTIFY changed FINAL)
  Q_PROPERTY(QString serverAddress READ serverAddress NOTIFY changed FINAL)
  Q_PROPERTY(bool lanEmulation READ lanEmulation NOTIFY changed FINAL)
  Q_PROPERTY(QString hostTag READ hostTag NOTIFY changed FINAL)
  Q_PROPERTY(KeyedListModel* members READ members CONSTANT FINAL)
  Q_PROPERTY(bool owner READ owner NOTIFY changed FINAL)
  Q_PROPERTY(bool canHostHere READ canHostHere NOTIFY changed FINAL)
  Q_PROPERTY(QStringList matrixNames READ matrixNames NOTIFY changed FINAL)
  // Keyed by user id, in matrix order: name, cells (a list of
  // PingMatrixCell, one per column).
  Q_PROPERTY(KeyedListModel* matrixRows READ matrixRows CONSTANT FINAL)
  Q_PROPERTY(QString jitterText READ jitterText NOTIFY changed FINAL)
  Q_PROPERTY(QString lossText READ lossText NOTIFY changed FINAL)
  Q_PROPERTY(QString bestHostText READ bestHostText NOTIFY changed FINAL)
  // False until a readiness check of the room has finished.
  Q_PROPERTY(bool checked READ checked NOTIFY changed FINAL)
  // The readiness check runs (its one request, "check").
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
  Q_PROPERTY(bool checking READ checking NOTIFY changed FINAL)
  // "Checked at 14:03:05": when the latest check finished, so a re-check
  // that finds the same shows that it ran; empty before the first.
  Q_PROPERTY(QString checkedAtText READ checkedAtText NOTIFY changed FINAL)
  // Keyed by the check's kind: dot, text, before, mono, after, port, notes.
  Q_PROPERTY(KeyedListModel* checks READ checks CONSTANT FINAL)

 public:
  explicit DesktopGamingScreenModel(QObject* parent = nullptr);

  bool hasRoom() const { return room().has_value(); }
  QString roomId() const;
  QString roomName() const;
  QString gameName() const;
  QString gameAbbr() const;
  QString liveText() const;
  QString serverAddress() const;
  bool lanEmulation() const;
  QString hostTag() const;
  KeyedListModel* members() const { return members_; }
  bool owner() const;
  bool canHostHere() const;
  QStringList matrixNames() const;
  KeyedListModel* matrixRows() const { return matrixRows_; }
  QString jitterText() const;
  QString lossText() const;
  QString bestHostText() const;
  bool checked() const { return lastCheck_.has_value(); }
  bool busy() const { return busy_.busy(); }
  Q_INVOKABLE bool isBusy(const QString& action, const QString& key = QString()) const {
    return busy_.isBusy(action, key);
  }
  bool checking() const { return busy_.isBusy(QStringLiteral("check")); }
  QString checkedAtText() const;
  KeyedListModel* checks() const { return checks_; }

  // The clock a finished check's time is read from (the wall clock unless
  // set); the tests and the review shots pin it.
  static void setClock(std::function<QDateTime()> clock);

  // Runs the readiness check again; nothing while one runs.
  Q_INVOKABLE void recheck();
  Q_INVOKABLE void hostHere();
  // The owner's close, after the confirmation.
  Q_INVOKABLE void closeRoom();
  Q_INVOKABLE void leave();
  // A friends' room row: joins without opening anything.
  Q_INVOKABLE void joinFriendRoom(const QString& roomId);
  // My room's "Invite": the invite dialog for it.
  Q_INVOKABLE void invite();

 protected:
  void rebuild() override;
  // Another room (or none) starts its checks over.
  void followStore() override;

 private:
  std::optional<Room> room() const;
  void refreshChecks();
  QCoro::Task<> runCheck();
  void runStore(std::function<QCoro::Task<>(PruvelStore&)> action, const char* what);

  KeyedListModel* members_;
  KeyedListModel* matrixRows_;
  KeyedListModel* checks_;
  QString checkedRoomId_;
  std::optional<QList<ReadinessCheck>> lastCheck_;
  QDateTime checkedAt_;
  BusyState busy_{[this] { Q_EMIT changed(); }};
};
