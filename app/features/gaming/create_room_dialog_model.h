#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "core/local/games/installed_game.h"
#include "core/models/game_profile.h"
#include "core/state/keyed_list_model.h"
#include "core/state/pruvel_store.h"
#include "features/common/busy_state.h"
#include "features/common/store_page_model.h"

// The view-model of the create-room dialog: what is played (a game found on
// this PC, a program picked by hand or a profile of the server), the room's
// name, a hand-picked program's ports, LAN emulation and the friends to
// invite; `create()` sends one request and, once it worked, `created` asks
// the dialog to close and the room opens.
class CreateRoomDialogModel : public StorePageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool scanning READ scanning NOTIFY changed FINAL)
  // The chips: label, selected. Games found here and programs picked, keyed
  // by their place in that list (what chooseInstalled takes).
  Q_PROPERTY(KeyedListModel* installed READ installed CONSTANT FINAL)
  Q_PROPERTY(bool noGamesFound READ noGamesFound NOTIFY changed FINAL)
  // The store's profiles not installed here, keyed by profile id.
  Q_PROPERTY(KeyedListModel* others READ others CONSTANT FINAL)
  // Keyed by user id.
  Q_PROPERTY(KeyedListModel* friends READ friends CONSTANT FINAL)
  Q_PROPERTY(bool customChosen READ customChosen NOTIFY changed FINAL)
  Q_PROPERTY(QString roomName READ roomName WRITE setRoomName NOTIFY changed FINAL)
  Q_PROPERTY(QString roomNameHint READ roomNameHint NOTIFY changed FINAL)
  Q_PROPERTY(QString gameName READ gameName WRITE setGameName NOTIFY changed FINAL)
  Q_PROPERTY(QString ports READ ports WRITE setPorts NOTIFY changed FINAL)
  Q_PROPERTY(QString portError READ portError NOTIFY changed FINAL)
  Q_PROPERTY(bool hostKnown READ hostKnown NOTIFY changed FINAL)
  Q_PROPERTY(QString hostLine READ hostLine NOTIFY changed FINAL)
  Q_PROPERTY(bool lanEmulation READ lanEmulation NOTIFY changed FINAL)
  Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed FINAL)
  Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
  // A program file is asked for: the page shows its file dialog while this
  // holds and answers with programFileChosen() or programPickClosed().
  Q_PROPERTY(bool picking READ picking NOTIFY changed FINAL)

 public:
  using Scanner = std::function<QCoro::Task<QList<InstalledGame>>()>;
  // Yields the chosen program file; none when nothing was chosen.
  using ProgramPicker = std::function<QCoro::Task<std::optional<QString>>()>;

  explicit CreateRoomDialogModel(QObject* parent = nullptr);

  // What new models scan and pick with; empty: this PC's scan and the
  // page's file dialog.
  static void setDefaultScanner(Scanner scanner);
  static void setDefaultProgramPicker(ProgramPicker picker);
  void setScanner(Scanner scanner) { scanner_ = std::move(scanner); }
  void setProgramPicker(ProgramPicker picker) { picker_ = std::move(picker); }

  bool scanning() const { return !found_.has_value(); }
  KeyedListModel* installed() const { return installed_; }
  bool noGamesFound() const { return found_ && found_->isEmpty(); }
  KeyedListModel* others() const { return others_; }
  KeyedListModel* friends() const { return friends_; }
  bool customChosen() const { return customGame_.has_value(); }
  const QString& roomName() const { return roomName_; }
  void setRoomName(const QString& text);
  QString roomNameHint() const;
  const QString& gameName() const { return gameName_; }
  void setGameName(const QString& text);
  const QString& ports() const { return ports_; }
  void setPorts(const QString& text);
  const QString& portError() const { return portError_; }
  bool hostKnown() const { return thisDevice().has_value(); }
  QString hostLine() const;
  bool lanEmulation() const;
  bool canCreate() const;
  bool busy() const { return busy_.busy(); }
  bool picking() const { return picking_; }

  // Starts the scan of this PC's games (once).
  Q_INVOKABLE void begin();
  Q_INVOKABLE void chooseInstalled(int index);
  Q_INVOKABLE void chooseProfile(const QString& profileId);
  Q_INVOKABLE void chooseProgram();
  // A program file was picked: it joins the chips and becomes the game.
  Q_INVOKABLE void programPicked(const QString& path);
  // The page's file dialog closed with a file, or without one. Only a local
  // file is a program this PC can run.
  Q_INVOKABLE void programFileChosen(const QUrl& file);
  Q_INVOKABLE void programPickClosed();
  Q_INVOKABLE void toggleLan();
  Q_INVOKABLE void toggleInvite(const QString& userId);
  Q_INVOKABLE void create();

 Q_SIGNALS:
  // The room exists: the dialog closes (with no result), then the room
  // opens.
  void closeRequested(const QVariant& result);

 private:
  // The chips follow the store, the language and the choices.
  void rebuild() override;
  std::optional<Device> thisDevice() const;
  std::optional<GameProfile> chosenProfile() const;
  QCoro::Task<> scan();
  QCoro::Task<> pick();
  QCoro::Task<> send();

  Scanner scanner_;
  ProgramPicker picker_;
  bool begun_ = false;

  QString roomName_;
  QString gameName_;
  QString ports_;
  std::optional<QString> gameId_;
  // An index into found_.
  std::optional<qsizetype> customGame_;
  std::optional<bool> lanOverride_;
  QStringList invited_;
  BusyState busy_{[this] { Q_EMIT changed(); }};
  bool picking_ = false;
  std::optional<QList<InstalledGame>> found_;
  QString portError_;
  KeyedListModel* installed_;
  KeyedListModel* others_;
  KeyedListModel* friends_;
};
