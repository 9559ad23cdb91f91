#include "create_room_dialog_model.h"

#include <qcoro/qcorofuture.h>

#include "core/local/games/find_installed_games.h"
#include "core/local/games/program_display_name.h"
#include "core/navigation/navigator.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/gaming_texts.h"
#include "port_list.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"

namespace {

CreateRoomDialogModel::Scanner& defaultScanner() {
  static CreateRoomDialogModel::Scanner scanner;
  return scanner;
}

CreateRoomDialogModel::ProgramPicker& defaultPicker() {
  static CreateRoomDialogModel::ProgramPicker picker;
  return picker;
}

QCoro::Task<QList<InstalledGame>> scanThisPc() {
  co_return co_await findInstalledGames();
}

QString sourceLabel(const AppLocalizations& t, const QString& source) {
  if (source == QLatin1String("steam")) return QStringLiteral("Steam");
  if (source == QLatin1String("epic")) return QStringLiteral("Epic");
  if (source == QLatin1String("gog")) return QStringLiteral("GOG");
  if (source == QLatin1String("minecraft")) return QStringLiteral("Minecraft");
  return GamingTexts::of(t).gamingSourceProgram();
}

KeyedListModel* chipModel(QObject* parent) {
  return new KeyedListModel({"label", "selected"}, parent);
}

KeyedListModel::Row chip(const KeyedListModel& model, QString key, const QString& label,
                         bool selected) {
  return model.row(std::move(key), {{"label", label}, {"selected", selected}});
}

}  // namespace

CreateRoomDialogModel::CreateRoomDialogModel(QObject* parent)
    : StorePageModel(parent),
      scanner_(defaultScanner()),
      picker_(defaultPicker()),
      installed_(chipModel(this)),
      others_(chipModel(this)),
      friends_(chipModel(this)) {}

void CreateRoomDialogModel::setDefaultScanner(Scanner scanner) {
  defaultScanner() = std::move(scanner);
}

void CreateRoomDialogModel::setDefaultProgramPicker(ProgramPicker picker) {
  defaultPicker() = std::move(picker);
}

std::optional<Device> CreateRoomDialogModel::thisDevice() const {
  return store_ ? store_->thisDevice() : std::nullopt;
}

std::optional<GameProfile> CreateRoomDialogModel::chosenProfile() const {
  if (customGame_ || !gameId_ || !store_) return std::nullopt;
  for (const GameProfile& g : store_->games())
    if (g.id() == *gameId_) return g;
  return std::nullopt;
}

void CreateRoomDialogModel::rebuild() {
  const AppLocalizations& t = AppLanguage::texts();
  QList<KeyedListModel::Row> installed, others, friends;
  QSet<QString> installedIds;
  if (found_) {
    for (qsizetype i = 0; i < found_->size(); ++i) {
      const InstalledGame& g = found_->at(i);
      if (g.catalogId()) installedIds.insert(*g.catalogId());
      const bool selected =
          g.catalogId() ? !customGame_ && gameId_ == g.catalogId() : customGame_ == i;
      installed << chip(*installed_, QString::number(i),
                        g.displayName() + QStringLiteral(" \u00B7 ") + sourceLabel(t, g.source()),
                        selected);
    }
  }
  if (store_) {
    for (const GameProfile& g : store_->games()) {
      if (installedIds.contains(g.id())) continue;
      others << chip(*others_, g.id(), g.shortName(), !customGame_ && gameId_ == g.id());
    }
    for (const Friend& f : store_->friends())
      friends << chip(*friends_, f.user().id(), f.user().name(), invited_.contains(f.user().id()));
  }
  installed_->setRows(std::move(installed));
  others_->setRows(std::move(others));
  friends_->setRows(std::move(friends));
  Q_EMIT changed();
}

void CreateRoomDialogModel::setRoomName(const QString& text) {
  if (roomName_ == text) return;
  roomName_ = text;
  Q_EMIT changed();
}

void CreateRoomDialogModel::setGameName(const QString& text) {
  if (gameName_ == text) return;
  gameName_ = text;
  Q_EMIT changed();
}

void CreateRoomDialogModel::setPorts(const QString& text) {
  if (ports_ == text) return;
  ports_ = text;
  Q_EMIT changed();
}

QString CreateRoomDialogModel::roomNameHint() const {
  if (const auto profile = chosenProfile()) return profile->shortName();
  if (customGame_) return gameName_;
  return {};
}

QString CreateRoomDialogModel::hostLine() const {
  const AppLocalizations& t = AppLanguage::texts();
  const auto device = thisDevice();
  return device ? GamingTexts::of(t).gamingHostedHere().arg(mw::ui::ltr(device->name()))
                : GamingTexts::of(t).gamingChooseThisDevice();
}

bool CreateRoomDialogModel::lanEmulation() const {
  if (lanOverride_) return *lanOverride_;
  if (customGame_) return true;
  if (const auto profile = chosenProfile()) return profile->lanBroadcast();
  return false;
}

bool CreateRoomDialogModel::canCreate() const {
  if (!thisDevice() || busy_.busy()) return false;
  return chosenProfile().has_value() || (customGame_ && !gameName_.trimmed().isEmpty());
}

void CreateRoomDialogModel::begin() {
  if (begun_) return;
  begun_ = true;
  mw::common::runDetached(scan(), "installed games scan");
}

QCoro::Task<> CreateRoomDialogModel::scan() {
  QPointer<CreateRoomDialogModel> self = this;
  QList<InstalledGame> games;
  try {
    // Held in a variable: a task made inside a conditional operator does not
    // live through the await with this compiler.
    QCoro::Task<QList<InstalledGame>> task = scanner_ ? scanner_() : scanThisPc();
    games = co_await std::move(task);
  } catch (...) {
    games.clear();
  }
  if (!self) co_return;
  // Programs picked while the scan ran stay, after the games it found.
  if (found_) {
    if (customGame_) *customGame_ += games.size();
    games.append(*found_);
  }
  found_ = std::move(games);
  rebuild();
}

void CreateRoomDialogModel::chooseInstalled(int index) {
  if (!found_ || index < 0 || index >= found_->size()) return;
  const InstalledGame& g = found_->at(index);
  lanOverride_.reset();
  if (!g.catalogId()) {
    customGame_ = index;
    gameId_.reset();
    gameName_ = g.displayName();
  } else {
    gameId_ = g.catalogId();
    customGame_.reset();
  }
  rebuild();
}

void CreateRoomDialogModel::chooseProfile(const QString& profileId) {
  gameId_ = profileId;
  customGame_.reset();
  lanOverride_.reset();
  rebuild();
}

void CreateRoomDialogModel::chooseProgram() {
  if (picker_) {
    mw::common::runDetached(pick(), "choose a program");
    return;
  }
  // The page's dialog is modal; a second ask while it is open is dropped.
  if (picking_) return;
  picking_ = true;
  Q_EMIT changed();
}

QCoro::Task<> CreateRoomDialogModel::pick() {
  QPointer<CreateRoomDialogModel> self = this;
  QCoro::Task<std::optional<QString>> task = picker_();
  const auto path = co_await std::move(task);
  if (!self || !path || path->isEmpty()) co_return;
  self->programPicked(*path);
}

void CreateRoomDialogModel::programFileChosen(const QUrl& file) {
  if (!picking_) return;
  picking_ = false;
  const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
  if (path.isEmpty()) {
    Q_EMIT changed();
    return;
  }
  programPicked(path);
}

void CreateRoomDialogModel::programPickClosed() {
  if (!picking_) return;
  picking_ = false;
  Q_EMIT changed();
}

void CreateRoomDialogModel::programPicked(const QString& path) {
  if (path.isEmpty()) return;
  if (!found_) found_ = QList<InstalledGame>();
  found_->append(InstalledGame(programDisplayName(path), QStringLiteral("picked"), std::nullopt,
                               path, std::nullopt));
  chooseInstalled(static_cast<int>(found_->size() - 1));
}

void CreateRoomDialogModel::toggleLan() {
  lanOverride_ = !lanEmulation();
  Q_EMIT changed();
}

void CreateRoomDialogModel::toggleInvite(const QString& userId) {
  if (userId.isEmpty()) return;
  if (!invited_.removeOne(userId)) invited_.append(userId);
  rebuild();
}

void CreateRoomDialogModel::create() {
  if (!canCreate()) return;
  mw::common::runDetached(send(), "create room");
}

QCoro::Task<> CreateRoomDialogModel::send() {
  std::optional<QList<PortRule>> rules;
  if (customGame_) {
    try {
      rules = parsePortList(ports_);
    } catch (const PortListError&) {
      portError_ = GamingTexts::of().gamingPortsError();
      Q_EMIT changed();
      co_return;
    }
  }
  QPointer<CreateRoomDialogModel> self = this;
  QPointer<PruvelStore> store = store_;
  const QString gameId = customGame_ ? QStringLiteral("custom") : chosenProfile()->id();
  const std::optional<QString> customGame =
      customGame_ ? std::optional<QString>(gameName_.trimmed()) : std::nullopt;
  const QString hostId = thisDevice()->id();
  const bool lan = lanEmulation();
  const QString name = roomName_;
  const QStringList invite = invited_;
  portError_.clear();
  BusyState::Scope creating = busy_.begin(QStringLiteral("create"));

  std::optional<Room> room;
  // Tasks are made before they are awaited: this compiler mishandles
  // temporaries inside an await expression.
  auto sending = runAction(self.data(), [&]() -> QCoro::Task<> {
    if (!store) throw ApiException(QStringLiteral("signed_out"), QString());
    room = co_await store->createRoom(name, gameId, hostId, customGame, rules, lan, invite);
  });
  co_await std::move(sending);
  if (!self) co_return;
  creating.end();
  if (!room) co_return;
  const QString roomId = room->id();
  // The dialog closes first (and may take this model with it), then the
  // room opens above what it covered.
  Q_EMIT self->closeRequested(QVariant());
  Navigator::instance()->openRoom(roomId);
}
