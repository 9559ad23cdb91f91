/*
 * Backs a settings page whose getters work out their values on demand from the store, the
 * controller and the server's information, while changed() tells the page to ask again. rebuild()
 * refills the three list models at construction, on a new store and when the page is shown or
 * hidden. User choices go the other way, as coroutines started here and left to run, which check
 * QPointers and liveness tokens after a wait because the page or the store may be gone by then.
 * Linking and unlinking Google share one busy state.
 */
#include "settings_screen_model.h"

#include <QHash>

#include <algorithm>

#include "core/navigation/dest.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shell_hub.h"
#include "core/state/theme_mode.h"
#include "features/common/confirm.h"
#include "features/common/run_detached.h"
#include "l10n/app_language.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/settings_texts.h"
#include "ui/feedback.h"
#include "ui/format/fmt.h"
#include "ui/format/ltr.h"

using mw::ui::ltr;

namespace {

// Plain coroutines rather than lambdas that are coroutines: the compiler
// this builds with does not reliably keep a coroutine lambda's by-value
// parameters and captures alive.
QCoro::Task<> settingsQuietAction(QPointer<QObject> context,
                                  std::function<QCoro::Task<>()> action) {
  // No success text is passed, unlike in runGoogle(), so an action run this way has no message of
  // its own when it succeeds.
  co_await runAction(context, std::move(action));
}
// The pointer and the name are taken by value so that they live in the coroutine's frame;
// references could dangle once the caller has returned. A store that is already gone ends the task
// with nothing sent.
QCoro::Task<> settingsUpdateName(QPointer<PruvelStore> store, QString name) {
  if (store) co_await store->updateDisplayName(name);
}
QCoro::Task<> settingsChooseDevice(QPointer<PruvelStore> store, std::optional<QString> id) {
  if (store) co_await store->chooseThisDevice(id);
}
// The two directions have different owners: linking goes through the controller, unlinking through
// the store. Each branch needs only its own pointer, so a missing store does not stop a link.
QCoro::Task<> settingsGoogle(QPointer<AppController> controller, QPointer<PruvelStore> store,
                             bool connect) {
  if (connect) {
    if (controller) co_await controller->connectGoogle();
  } else if (store) {
    co_await store->disconnectGoogle();
  }
}

}  // namespace

// The lists are children of this object and are never replaced, only refilled, which is what lets
// their properties be CONSTANT. The rebuild() at the end gives the language and theme segments
// their rows before any store has arrived.
SettingsScreenModel::SettingsScreenModel(QObject* parent)
    : RequestPageModel(parent),
      deviceOptions_(new KeyedListModel({"name", "subtitle", "selected"}, this)),
      localeSegments_(new KeyedListModel({"value", "label"}, this)),
      themeSegments_(new KeyedListModel({"value", "label"}, this)) {
  rebuild();
}

// Ends the liveness tokens first, so a coroutine still waiting for an answer finds its token false
// and returns before it touches a member of the destroyed page.
SettingsScreenModel::~SettingsScreenModel() {
  liveness_.end();
}

// The old controller's connection is dropped before the new one is made; otherwise a replaced
// controller would go on triggering changed() here. Null is accepted and leaves the getters on
// their fallbacks.
void SettingsScreenModel::setController(AppController* controller) {
  if (controller_ == controller) return;
  disconnect(controllerChanged_);
  controller_ = controller;
  if (controller)
    controllerChanged_ =
        connect(controller, &AppController::changed, this, &SettingsScreenModel::changed);
  Q_EMIT changed();
}

// The remembered order holds the ids of the previous store's devices, so it is dropped before the
// rows are rebuilt. infoAsked_ is set before the read starts and is never reset: neither a failed
// read nor a later store asks again.
void SettingsScreenModel::storeReplaced() {
  optionOrder_.clear();
  if (store_ && !infoAsked_) {
    infoAsked_ = true;
    mw::common::runDetached(readInfo(store_), "server information read");
  }
  rebuild();
}

// The order is forgotten both on showing and on hiding. shown_ has to change before rebuild(),
// which records an order only while the page is shown.
void SettingsScreenModel::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  // The next visit starts from the store's order.
  optionOrder_.clear();
  rebuild();
}

QCoro::Task<> SettingsScreenModel::readInfo(QPointer<PruvelStore> store) {
  // The token is taken before the wait, while the page surely exists; afterwards it is the only
  // thing that may be consulted before info_ is written.
  const Liveness::Token alive = liveness_.token();
  try {
    if (!store) co_return;
    ServerInfo info = co_await store->repository().info();
    if (!alive) co_return;
    info_ = std::move(info);
    Q_EMIT changed();
  } catch (...) {
    // Silent: the page then shows what it knows without the server's name.
  }
}

// Callers get a reference, so the case without a store needs an empty optional that outlives the
// call, hence the static.
const std::optional<User>& SettingsScreenModel::me() const {
  static const std::optional<User> none;
  return store_ ? store_->me() : none;
}

QString SettingsScreenModel::accountName() const {
  return hasMe() ? me()->name() : QString();
}

int SettingsScreenModel::avatarNumber() const {
  return hasMe() ? me()->summary().avatar() : 0;
}

// Owner and admin return from the switch; member, and any value outside the listed cases, falls
// through to the member label. Without a signed-in user the label is empty.
QString SettingsScreenModel::roleLabel() const {
  if (!hasMe()) return {};
  const SettingsTexts& t = SettingsTexts::of();
  switch (me()->role()) {
    case UserRole::owner:
      return t.settingsRoleOwner();
    case UserRole::admin:
      return t.settingsRoleAdmin();
    case UserRole::member:
      break;
  }
  return t.settingsRoleMember();
}

QString SettingsScreenModel::handleLine() const {
  if (!hasMe()) return {};
  return QStringLiteral("@") + me()->username() + QStringLiteral(" · ") + me()->email();
}

QString SettingsScreenModel::displayName() const {
  return hasMe() ? me()->displayName() : QString();
}

// A linked account shows the card even before the server's information has arrived, or when the
// server reports Google as not enabled, so an existing link stays visible.
bool SettingsScreenModel::showGoogleCard() const {
  return (info_ && info_->googleEnabled()) || googleLinked();
}

bool SettingsScreenModel::googleLinked() const {
  return hasMe() && me()->googleEmail().has_value();
}

QString SettingsScreenModel::googleText() const {
  if (!googleLinked()) return SettingsTexts::of().settingsGoogleConnectText();
  return SettingsTexts::of().settingsGoogleConnectedAs() + ltr(*me()->googleEmail());
}

// Unlinking is offered only to accounts that also have a password. For a linked account exactly
// one of this and googleOnly() is true; for an unlinked one both are false.
bool SettingsScreenModel::googleCanDisconnect() const {
  return googleLinked() && me()->hasPassword();
}

bool SettingsScreenModel::googleOnly() const {
  return googleLinked() && !me()->hasPassword();
}

QString SettingsScreenModel::googleButtonLabel() const {
  return busy_.isBusy(QStringLiteral("google")) ? CommonViewsTexts::of().googleFinishInBrowser()
                                                : SettingsTexts::of().settingsGoogleConnect();
}

// With a known host name the title gets it in brackets, as in "base (host)"; without a store or a
// host name it is the base text alone.
QString SettingsScreenModel::autoTitle() const {
  const auto host = store_ ? store_->hostname() : std::nullopt;
  const QString base = SettingsTexts::of().settingsDetectAuto();
  return host ? base + QStringLiteral(" (") + ltr(*host) + QStringLiteral(")") : base;
}

// Names the detected device only while detection is in force. Once a device has been chosen by
// hand the line is empty, as it is when detection finds none.
QString SettingsScreenModel::autoSubtitle() const {
  if (!store_ || store_->chosenThisDeviceId()) return {};
  const auto device = store_->thisDevice();
  if (!device) return {};
  return ltr(device->name() + QStringLiteral(" · ") + device->meshIp());
}

bool SettingsScreenModel::autoSelected() const {
  return !store_ || !store_->chosenThisDeviceId();
}

// Rows are built from approved devices only, and without a store the device list is emptied. The
// segments are refilled every time as well, so their labels come from the current texts.
void SettingsScreenModel::rebuild() {
  QList<KeyedListModel::Row> rows;
  if (store_) {
    const bool chosen = store_->chosenThisDeviceId().has_value();
    QList<Device> devices;
    for (const Device& d : store_->sortedDevices())
      if (d.approved()) devices.append(d);
    // Those already listed keep their places; new ones follow.
    QHash<QString, qsizetype> places;
    places.reserve(optionOrder_.size());
    for (qsizetype i = 0; i < optionOrder_.size(); ++i) places.insert(optionOrder_[i], i);
    // An unlisted device gets the place after the last one, shared by all newcomers, and the
    // stable sort keeps those in the store's order. With A, B remembered and B, A, C from the
    // store, the places are 1, 0, 2 and the result is A, B, C. With nothing remembered every place
    // is 0 and the store's order stands.
    const auto place = [&](const Device& d) { return places.value(d.id(), optionOrder_.size()); };
    std::stable_sort(devices.begin(), devices.end(),
                     [&](const Device& a, const Device& b) { return place(a) < place(b); });
    // Recorded anew from the sorted list, which adds newcomers and drops devices that are gone. A
    // hidden page records nothing and so keeps following the store.
    if (shown_) {
      optionOrder_.clear();
      for (const Device& d : devices) optionOrder_.append(d.id());
    }
    const bool rtl = AppLanguage::instance()->rtl();
    for (const Device& d : std::as_const(devices)) {
      QString subtitle = rtl ? ltr(mw::fmt::osLabel(d)) : mw::fmt::osLabel(d);
      if (!d.meshIp().isEmpty()) subtitle += QStringLiteral(" · ") + ltr(d.meshIp());
      // Neither the OS nor the address has an Arabic letter to set the
      // line's direction: marked right to left, the OS stands at the start.
      if (rtl) subtitle.prepend(QChar(0x200F));
      // A row counts as selected only after a choice by hand. This keeps it apart from
      // autoSelected(), which is true when there is no such choice, so a detected device does not
      // light up two options.
      rows.append(
          deviceOptions_->row(d.id(), {{"name", d.name()},
                                       {"subtitle", subtitle},
                                       {"selected", chosen && store_->thisDeviceId() == d.id()}}));
    }
  }
  deviceOptions_->setRows(std::move(rows));

  const SettingsTexts& t = SettingsTexts::of();
  const CommonViewsTexts& common = CommonViewsTexts::of();
  // The value doubles as the row's key, so a row keeps its identity when only its label changes
  // with the language.
  const auto segments = [](KeyedListModel* model,
                           std::initializer_list<std::pair<QString, QString>> choices) {
    QList<KeyedListModel::Row> out;
    for (const auto& [value, label] : choices)
      out.append(model->row(value, {{"value", value}, {"label", label}}));
    model->setRows(std::move(out));
  };
  segments(localeSegments_, {{QString(), t.settingsSystem()},
                             {QStringLiteral("en"), common.shellEnglishName()},
                             {QStringLiteral("ar"), common.shellArabicName()}});
  segments(themeSegments_, {{QStringLiteral("dark"), t.settingsDark()},
                            {QStringLiteral("light"), t.settingsLight()},
                            {QStringLiteral("system"), t.settingsSystem()}});
  Q_EMIT changed();
}

QString SettingsScreenModel::localeCode() const {
  return controller_ ? controller_->savedLocaleCode() : QString();
}

// Without a controller the answer is "dark", which is also one of the theme segments' values, so a
// segment can still be matched.
QString SettingsScreenModel::themeMode() const {
  return controller_ ? controller_->themeModeName() : QStringLiteral("dark");
}

QString SettingsScreenModel::serverLabel() const {
  return store_ ? store_->repository().serverLabel() : QString();
}

QString SettingsScreenModel::serverInfoLine() const {
  if (!info_) return {};
  return info_->name() + QLatin1Char(' ') + ltr(info_->version());
}

int SettingsScreenModel::sharesBadge() const {
  return store_ ? static_cast<int>(store_->pendingBundles().size()) : 0;
}

int SettingsScreenModel::dnsBadge() const {
  return store_ ? static_cast<int>(store_->dnsSuggestions().size()) : 0;
}

int SettingsScreenModel::notificationsBadge() const {
  return store_ ? static_cast<int>(store_->notifications().unread()) : 0;
}

// Does nothing without a signed-in user. The task repeats the check because it is public and can
// be started directly.
void SettingsScreenModel::editName() {
  if (hasMe()) mw::common::runDetached(editNameTask(), "name dialog");
}

QCoro::Task<> SettingsScreenModel::editNameTask() {
  if (!hasMe()) co_return;
  const Liveness::Token alive = liveness_.token();
  QVariantMap arguments;
  arguments.insert(QStringLiteral("name"), displayName());
  // Taken before the wait because store_ is a member and cannot be read once the page is gone.
  QPointer<PruvelStore> store = store_;
  auto waiting =
      Navigator::instance()->openAndWait(RouteType::EditNameDialog, std::move(arguments));
  const std::optional<QVariant> answer = co_await std::move(waiting);
  // No answer, or one that is not a string, means that nothing is saved.
  if (!answer || answer->typeId() != QMetaType::QString) co_return;
  if (alive) {
    saveName(answer->toString());
    co_return;
  }
  // The dialog outlived this page (the window crossed 900 px): the name is
  // saved all the same, its failure told through the store.
  const QString trimmed = answer->toString().trimmed();
  if (trimmed.isEmpty() || !store) co_return;
  co_await settingsQuietAction(store.data(),
                               [store, trimmed] { return settingsUpdateName(store, trimmed); });
}

// Surrounding blanks are cut, so "  Ana " is sent as "Ana" and "   " is not sent at all.
void SettingsScreenModel::saveName(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty() || !store_) return;
  QPointer<PruvelStore> store = store_;
  mw::common::runDetached(
      settingsQuietAction(this, [store, trimmed] { return settingsUpdateName(store, trimmed); }),
      "name change");
}

// Any request already running on the page blocks this one, so a second press during a link starts
// nothing.
void SettingsScreenModel::connectGoogle() {
  if (busy_.busy() || !controller_) return;
  mw::common::runDetached(runGoogle(true), "Google link");
}

void SettingsScreenModel::disconnectGoogle() {
  if (busy_.busy() || !googleCanDisconnect()) return;
  mw::common::runDetached(runGoogle(false), "Google unlink");
}

QCoro::Task<> SettingsScreenModel::runGoogle(bool connect) {
  const Liveness::Token alive = liveness_.token();
  QPointer<AppController> controller = controller_;
  QPointer<PruvelStore> store = store_;
  const SettingsTexts& t = SettingsTexts::of();
  if (!connect) {
    const QString title = t.settingsGoogleDisconnect();
    const QString message = t.settingsGoogleDisconnectStart() +
                            me()->googleEmail().value_or(QString()) +
                            t.settingsGoogleDisconnectEnd();
    // The page is not yet busy while the question is open, and it may be gone when the answer
    // comes, so the token is checked before busy_ is touched.
    const bool confirmed = co_await mw::common::confirm(title, message, title);
    if (!confirmed || !alive) co_return;
  }
  // The scope holds the key "google" until the coroutine ends, which is what googleButtonLabel()
  // looks at. It is tested because another request may have started while the question was open.
  const BusyState::Scope linking = busy_.begin(QStringLiteral("google"));
  if (!linking) co_return;
  const QString success = connect ? SettingsTexts::of().settingsGoogleConnected()
                                  : SettingsTexts::of().settingsGoogleDisconnected();
  // The action and its task are built before the await: g++ 12 destroys a
  // capturing temporary of a co_await expression twice, which frees the
  // captured pointers' shared counts under everyone else holding them.
  std::function<QCoro::Task<>()> action = [controller, store, connect] {
    return settingsGoogle(controller, store, connect);
  };
  auto running = runAction(QPointer<QObject>(this), std::move(action), success);
  co_await std::move(running);
}

// An empty id becomes an empty optional, which drops the choice by hand and returns to detection;
// any other id is passed on as it is.
void SettingsScreenModel::chooseThisDevice(const QString& deviceId) {
  if (!store_) return;
  QPointer<PruvelStore> store = store_;
  std::optional<QString> id;
  if (!deviceId.isEmpty()) id = deviceId;
  // The choice is a settings write that can fail: shown as the error snack.
  mw::common::runDetached(
      settingsQuietAction(this, [store, id] { return settingsChooseDevice(store, id); }),
      "this-device choice");
}

void SettingsScreenModel::chooseLocale(const QString& code) {
  if (controller_) controller_->chooseLocale(code);
}

void SettingsScreenModel::chooseTheme(const QString& mode) {
  if (controller_) controller_->chooseThemeMode(mode);
}

// Nothing here runs after the controller's task, so no liveness check is needed even if signing
// out takes this page away.
void SettingsScreenModel::signOut() {
  if (controller_) mw::common::runDetached(controller_->signOut(), "sign-out");
}

// This and the other page openers below go straight to the shared Navigator, so they work without
// a store or a controller.
void SettingsScreenModel::openShares() {
  Navigator::instance()->go(Dest::Shares);
}

void SettingsScreenModel::openExitNodes() {
  Navigator::instance()->go(Dest::ExitNodes);
}

void SettingsScreenModel::openDns() {
  Navigator::instance()->go(Dest::Dns);
}

void SettingsScreenModel::openNotifications() {
  Navigator::instance()->openNotifications();
}

void SettingsScreenModel::openLicenses() {
  Navigator::instance()->open(RouteType::LicensePage);
}
