#include "sidebar_model.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

#include "core/local/exit_mode.h"
#include "features/common/dest.h"
#include "l10n/gen/common_views_texts.h"
#include "l10n/gen/shell_texts.h"
#include "ui/motion.h"
#include "ui/mw_theme.h"

namespace {

// Destination indexes, in the sidebar's order.
constexpr int kDevices = static_cast<int>(Dest::Devices);
constexpr int kFriends = static_cast<int>(Dest::Friends);
constexpr int kShares = static_cast<int>(Dest::Shares);
constexpr int kExitNodes = static_cast<int>(Dest::ExitNodes);
constexpr int kGaming = static_cast<int>(Dest::Gaming);
constexpr int kDns = static_cast<int>(Dest::Dns);
constexpr int kSettings = static_cast<int>(Dest::Settings);

QVariantMap entry(int dest, const char* icon, const QString& label, int current,
                  const QString& badge = {}, const QString& tone = {}) {
  return {{QStringLiteral("dest"), dest},
          {QStringLiteral("icon"), QString::fromLatin1(icon)},
          {QStringLiteral("label"), label},
          {QStringLiteral("active"), dest == current},
          {QStringLiteral("gaming"), dest == kGaming},
          {QStringLiteral("badge"), badge},
          {QStringLiteral("badgeTone"), tone}};
}

}  // namespace

SidebarModel::SidebarModel(QObject* parent)
    : StorePageModel(parent), animation_(new QVariantAnimation(this)) {
  animation_->setEasingCurve(QEasingCurve::Linear);
  connect(animation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { setOpen(v.toDouble()); });
}

SidebarModel::~SidebarModel() {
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
      open_ = target_ = controller->settings().sidebarCollapsed() ? 0 : 1;
    }
  }
  Q_EMIT changed();
}

void SidebarModel::storeReplaced() {
  disconnect(localChanged_);
  if (store_)
    localChanged_ = connect(&store_->local(), &LocalNode::changed, this, &SidebarModel::changed);
  Q_EMIT changed();
}

void SidebarModel::setDestination(Dest destination) {
  if (destination_ == destination) return;
  destination_ = destination;
  Q_EMIT changed();
}

QVariantList SidebarModel::entries() const {
  const AppLocalizations& t = AppLanguage::texts();
  const int cur = static_cast<int>(destination_);
  QVariantList out;
  const PruvelStore* s = store_.data();
  auto number = [](qsizetype n) { return QString::number(n); };

  out << (s && !s->devices().isEmpty()
              ? entry(kDevices, "devices", ShellTexts::of(t).shellMyDevices(), cur,
                      number(s->devices().size()))
              : entry(kDevices, "devices", ShellTexts::of(t).shellMyDevices(), cur));
  const int online = s ? s->friendsOnline() : 0;
  out << (online > 0 ? entry(kFriends, "friends", ShellTexts::of(t).shellFriends(), cur,
                             ShellTexts::of(t).shellFriendsOnline(online), QStringLiteral("green"))
                     : entry(kFriends, "friends", ShellTexts::of(t).shellFriends(), cur));
  out << (s && !s->pendingBundles().isEmpty()
              ? entry(kShares, "share", ShellTexts::of(t).shellShares(), cur,
                      number(s->pendingBundles().size()), QStringLiteral("cyan"))
              : entry(kShares, "share", ShellTexts::of(t).shellShares(), cur));
  out << (s && s->local().exitMode() == ExitMode::perApp
              ? entry(kExitNodes, "globe", ShellTexts::of(t).shellExitNodes(), cur,
                      ShellTexts::of(t).shellPerApp(), QStringLiteral("cyan"))
              : entry(kExitNodes, "globe", ShellTexts::of(t).shellExitNodes(), cur));
  const auto rooms = s ? s->rooms().mine().size() : 0;
  out << (rooms > 0
              ? entry(kGaming, "gamepad", ShellTexts::of(t).shellGaming(), cur,
                      ShellTexts::of(t).shellRooms(static_cast<int>(rooms)),
                      cur == kGaming ? QStringLiteral("violetStrong") : QStringLiteral("violet"))
              : entry(kGaming, "gamepad", ShellTexts::of(t).shellGaming(), cur));
  out << (s && !s->dnsSuggestions().isEmpty()
              ? entry(kDns, "server", CommonViewsTexts::of(t).shellDns(), cur,
                      number(s->dnsSuggestions().size()), QStringLiteral("cyan"))
              : entry(kDns, "server", CommonViewsTexts::of(t).shellDns(), cur));
  out << entry(kSettings, "settings", ShellTexts::of(t).shellSettings(), cur);
  return out;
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
  return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(std::clamp(open_, 0.0, 1.0));
}

double SidebarModel::expandedOpacity() const {
  return std::clamp((eased() - 0.35) / 0.65, 0.0, 1.0);
}

double SidebarModel::railOpacity() const {
  return std::clamp(1 - eased() / 0.65, 0.0, 1.0);
}

bool SidebarModel::animating() const {
  return animation_->state() == QAbstractAnimation::Running;
}

void SidebarModel::setOpen(double value) {
  if (value == open_) return;
  open_ = value;
  Q_EMIT changed();
}

void SidebarModel::toggle() {
  const bool collapse = open_ > 0.5;
  if (controller_) controller_->settings().setSidebarCollapsed(collapse);
  target_ = collapse ? 0 : 1;
  animation_->stop();
  if (!Motion::instance()->animationsAllowed()) {
    setOpen(target_);
    return;
  }
  const double distance = std::abs(target_ - open_);
  if (distance <= 0) return;
  animation_->setStartValue(open_);
  animation_->setEndValue(target_);
  animation_->setDuration(std::max(1, static_cast<int>(std::lround(kDurationMs * distance))));
  animation_->start();
}

bool SidebarModel::connected() const {
  return store_ && store_->local().connected();
}

void SidebarModel::toggleConnected() {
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
  return ShellTexts::of(t).shellThisDevice() + QStringLiteral(": ") +
         (hasThisDevice() ? thisDeviceName() : ShellTexts::of(t).shellNotSet());
}

QString SidebarModel::localeCode() const {
  return controller_ ? controller_->effectiveLocaleCode() : MwTheme::instance()->localeCode();
}

QString SidebarModel::mainLabel() const {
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
