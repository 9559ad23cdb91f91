/*
 * Builds the sidebar's rows from the store, the destination and the language, and runs the
 * collapse animation. Store, local node, destination and theme changes end in rebuild(), which
 * replaces the rows and then emits changed(). The animation moves open_ linearly, and the width
 * and both opacities are computed from its eased value on each read. The controller supplies the
 * first collapse state and takes the later choices.
 */
#include "sidebar_model.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "core/local/exit_mode.h"
#include "core/navigation/dest.h"
#include "l10n/app_language.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/shell_texts.h"
#include "ui/motion.h"
#include "ui/mw_theme.h"

namespace {

// A badge of digits only reads the same in either direction and keeps the
// mono face; a counted word ("3 online") takes the Arabic face in Arabic.
bool monoBadge(const QString& badge, bool rtl) {
  // Left to right, every badge is mono. Right to left, "12" is mono but "3 online" is not; the
  // empty test is needed because all_of is true for an empty range.
  return !rtl || (!badge.isEmpty() && std::all_of(badge.begin(), badge.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  }));
}

}  // namespace

SidebarModel::SidebarModel(QObject* parent)
    : StorePageModel(parent),
      animation_(new QVariantAnimation(this)),
      entries_(new KeyedListModel(
          {"dest", "icon", "label", "active", "gaming", "badge", "badgeTone", "badgeMono"}, this)) {
  // Fills the rows without a signal; with no store yet, the entries have no badges.
  refreshEntries();
  // Linear on purpose: eased() applies the cubic curve, and a second curve here would ease the
  // movement twice.
  animation_->setEasingCurve(QEasingCurve::Linear);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { setOpen(v.toDouble()); });
}

SidebarModel::~SidebarModel() {
  // The animation is a child, destroyed only later in QObject's destructor; stopping it here ends
  // the ticks that would call setOpen on a partly destroyed model.
  animation_->stop();
}

void SidebarModel::setController(AppController* controller) {
  if (controller_ == controller) return;
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller) {
    connect(controller, &AppController::changed, this, &SidebarModel::changed);
    if (!initialised_) {
      initialised_ = true;
      // Both values are set together, so the sidebar starts in its saved state without an
      // animation; the changed() below reports it.
      open_ = target_ = controller->settings().sidebarCollapsed() ? 0 : 1;
    }
  }
  Q_EMIT changed();
}

void SidebarModel::storeReplaced() {
  // The former store's node must no longer trigger rebuilds. With no new store nothing is
  // connected, and the rebuild below clears the badges.
  disconnect(localChanged_);
  if (store_)
    localChanged_ = connect(&store_->local(), &LocalNode::changed, this, &SidebarModel::rebuild);
  rebuild();
}

void SidebarModel::setDestination(Dest destination) {
  if (destination_ == destination) return;
  destination_ = destination;
  // A rebuild is needed, not just a signal: the active flags and the tone of the gaming badge are
  // stored in the rows.
  rebuild();
}

void SidebarModel::rebuild() {
  refreshEntries();
  Q_EMIT changed();
}

void SidebarModel::refreshEntries() {
  const AppLocalizations& t = AppLanguage::texts();
  const bool rtl = MwTheme::instance()->rtl();
  const PruvelStore* s = store_.data();
  QList<KeyedListModel::Row> rows;
  // Appends one row, so the order of the calls below is the order of the entries. Leaving out the
  // last two arguments gives an entry without a badge.
  const auto add = [&](Dest dest, const char* icon, const QString& label, const QString& badge = {},
                       MwTone tone = MwTone::Neutral) {
    const int at = static_cast<int>(dest);
    rows.append(entries_->row(QString::number(at), {{"dest", at},
                                                    {"icon", QString::fromLatin1(icon)},
                                                    {"label", label},
                                                    {"active", dest == destination_},
                                                    {"gaming", dest == Dest::Gaming},
                                                    {"badge", badge},
                                                    {"badgeTone", static_cast<int>(tone)},
                                                    {"badgeMono", monoBadge(badge, rtl)}}));
  };
  const auto number = [](qsizetype n) { return QString::number(n); };

  if (s && !s->devices().isEmpty())
    add(Dest::Devices, "devices", ShellTexts::of(t).shellMyDevices(), number(s->devices().size()));
  else
    add(Dest::Devices, "devices", ShellTexts::of(t).shellMyDevices());
  const int online = s ? s->friendsOnline() : 0;
  if (online > 0)
    add(Dest::Friends, "friends", ShellTexts::of(t).shellFriends(),
        ShellTexts::of(t).shellFriendsOnline(online), MwTone::Green);
  else
    add(Dest::Friends, "friends", ShellTexts::of(t).shellFriends());
  if (s && !s->pendingBundles().isEmpty())
    add(Dest::Shares, "share", ShellTexts::of(t).shellShares(), number(s->pendingBundles().size()),
        MwTone::Cyan);
  else
    add(Dest::Shares, "share", ShellTexts::of(t).shellShares());
  if (s && s->local().exitMode() == ExitMode::perApp)
    add(Dest::ExitNodes, "globe", ShellTexts::of(t).shellExitNodes(),
        ShellTexts::of(t).shellPerApp(), MwTone::Cyan);
  else
    add(Dest::ExitNodes, "globe", ShellTexts::of(t).shellExitNodes());
  const auto rooms = s ? s->rooms().mine().size() : 0;
  if (rooms > 0)
    add(Dest::Gaming, "gamepad", ShellTexts::of(t).shellGaming(),
        ShellTexts::of(t).shellRooms(static_cast<int>(rooms)),
        destination_ == Dest::Gaming ? MwTone::VioletStrong : MwTone::Violet);
  else
    add(Dest::Gaming, "gamepad", ShellTexts::of(t).shellGaming());
  if (s && !s->dnsSuggestions().isEmpty())
    add(Dest::Dns, "server", CommonViewsTexts::of(t).shellDns(), number(s->dnsSuggestions().size()),
        MwTone::Cyan);
  else
    add(Dest::Dns, "server", CommonViewsTexts::of(t).shellDns());
  add(Dest::Settings, "settings", ShellTexts::of(t).shellSettings());
  entries_->setRows(std::move(rows));
}

int SidebarModel::unread() const {
  return store_ ? static_cast<int>(store_->notifications().unread()) : 0;
}

QString SidebarModel::notificationsLabel() const {
  const int n = unread();
  return n > 0 ? CommonViewsTexts::of().shellNotificationsUnread(n)
               : CommonViewsTexts::of().shellNotifications();
}

double SidebarModel::eased() const {
  // At open_ 0.25 the curve gives 4 × 0.25³ = 0.0625, so the width is 72 + 168 × 0.0625 = 82.5 px.
  return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(std::clamp(open_, 0.0, 1.0));
}

double SidebarModel::expandedOpacity() const {
  // The full sidebar starts to appear past an eased value of 0.35, and the rail is gone from 0.65.
  // Between them both are built and cross-fade: at 0.5 each has an opacity of about 0.23, below
  // the 0.5 that either needs to take input.
  return std::clamp((eased() - 0.35) / 0.65, 0.0, 1.0);
}

double SidebarModel::railOpacity() const {
  return std::clamp(1 - eased() / 0.65, 0.0, 1.0);
}

bool SidebarModel::animating() const {
  return animation_->state() == QAbstractAnimation::Running;
}

void SidebarModel::setOpen(double value) {
  // An unchanged value emits nothing, which spares the views a reading of every property bound to
  // changed().
  if (value == open_) return;
  open_ = value;
  Q_EMIT changed();
}

void SidebarModel::toggle() {
  // The direction comes from where the sidebar stands, not from where it was heading: one caught
  // at 0.3 while collapsing expands again.
  const bool collapse = open_ > 0.5;
  // Saved before any movement, so the choice holds even if the animation is cut short. Without a
  // controller the sidebar still moves, but nothing is saved.
  if (controller_) controller_->settings().setSidebarCollapsed(collapse);
  target_ = collapse ? 0 : 1;
  // Ends a running animation before its start and end values are replaced; open_ keeps the last
  // value reached.
  animation_->stop();
  if (!Motion::instance()->animationsAllowed()) {
    setOpen(target_);
    return;
  }
  const double distance = std::abs(target_ - open_);
  if (distance <= 0) return;
  animation_->setStartValue(open_);
  animation_->setEndValue(target_);
  // Time scales with distance, so the speed is the same from any position: from 0.4 to 1 takes 260
  // × 0.6 = 156 ms. As the target is the farther end, a run lasts from 130 to 260 ms.
  animation_->setDuration(std::max(1, static_cast<int>(std::lround(kDurationMs * distance))));
  animation_->start();
}

bool SidebarModel::connected() const {
  return store_ && store_->local().connected();
}

void SidebarModel::toggleConnected() {
  // No changed() is emitted here: the node's own signal, connected in storeReplaced(), leads to
  // rebuild() and so to the view.
  if (!store_) return;
  // The simulated node applies it a turn later and tells us then.
  store_->local().setConnected(!store_->local().connected());
}

void SidebarModel::chooseLocale(const QString& code) {
  if (controller_) controller_->setLocaleCode(code);
}

QString SidebarModel::railConnectLabel() const {
  const AppLocalizations& t = AppLanguage::texts();
  return ShellTexts::of(t).shellThisDevice() + QStringLiteral(": ") +
         (connected() ? ShellTexts::of(t).shellOn() : ShellTexts::of(t).shellOff());
}

bool SidebarModel::hasThisDevice() const {
  return store_ && store_->thisDevice().has_value();
}

QString SidebarModel::thisDeviceName() const {
  if (!store_) return {};
  const auto d = store_->thisDevice();
  return d ? d->name() : QString();
}

QString SidebarModel::thisDeviceAddress() const {
  if (!store_) return {};
  const auto d = store_->thisDevice();
  return d ? d->meshIp() : QString();
}

QString SidebarModel::thisDeviceButtonLabel() const {
  const AppLocalizations& t = AppLanguage::texts();
  // Without a store or a device the "not set" text follows the colon, so the button never ends in
  // an empty name for that reason.
  return ShellTexts::of(t).shellThisDevice() + QStringLiteral(": ") +
         (hasThisDevice() ? thisDeviceName() : ShellTexts::of(t).shellNotSet());
}

QString SidebarModel::localeCode() const {
  // Before a controller is set, the code comes from the language the texts are already shown in.
  return controller_ ? controller_->effectiveLocaleCode() : AppLanguage::instance()->code();
}

QString SidebarModel::mainLabel() const {
  // This label and those below are looked up on each call, so the changed() that follows a
  // language change is enough to renew them.
  return ShellTexts::of().shellMainLabel();
}
QString SidebarModel::productName() const {
  return ShellTexts::of().shellProductName();
}
QString SidebarModel::collapseLabel() const {
  return ShellTexts::of().shellCollapseMenu();
}
QString SidebarModel::expandLabel() const {
  return ShellTexts::of().shellExpandMenu();
}
QString SidebarModel::thisDeviceTitle() const {
  return ShellTexts::of().shellThisDevice();
}
QString SidebarModel::connectedLabel() const {
  return ShellTexts::of().shellConnected();
}
QString SidebarModel::onOffLabel() const {
  // Uses the same two words as railConnectLabel(), without the device prefix; having no store
  // counts as off.
  return connected() ? ShellTexts::of().shellOn() : ShellTexts::of().shellOff();
}
QString SidebarModel::notSetLabel() const {
  return ShellTexts::of().shellNotSet();
}
QString SidebarModel::englishShort() const {
  return CommonViewsTexts::of().shellEnglishShort();
}
QString SidebarModel::englishName() const {
  return CommonViewsTexts::of().shellEnglishName();
}
QString SidebarModel::arabicShort() const {
  return CommonViewsTexts::of().shellArabicShort();
}
QString SidebarModel::arabicName() const {
  return CommonViewsTexts::of().shellArabicName();
}
