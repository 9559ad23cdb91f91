// The shell's scenes of the review shots: the splash; the desktop at
// 1280x800 with the expanded sidebar (every badge kind, this device set and
// "Not set") and with the rail; the phone at 430x900 with the tab bar, a
// pushed page and the notifications page; the desktop's notifications panel,
// full, longer than it shows and empty, and the phone's empty list; a snack message on either
// shell, a tooltip of the rail, and the app under its own title bar.
#include <nlohmann/json.hpp>

#include <QObject>

#include "core/models/app_notification.h"
#include "core/navigation/navigator.h"
#include "features/common/device_summaries.h"
#include "l10n/app_language.h"
#include "shot_scene.h"
#include "ui/feedback.h"

namespace shots {

namespace {

// A snack message over the page, shown again whenever it leaves: the checks
// under the sanitizers take longer than it stays.
std::function<void(QQuickItem*)> snack(bool error) {
  return [error](QQuickItem* root) {
    Feedback* feedback = Feedback::instance();
    const QString text =
        error ? feedback->describe(QStringLiteral("network"), {})
              : mw::common::copiedSnack(AppLanguage::texts(), QStringLiteral("100.101.0.2"));
    feedback->showSnack(text, error);
    QObject::connect(feedback, &Feedback::changed, root, [feedback, text, error] {
      if (!feedback->snackShown()) feedback->showSnack(text, error);
    });
  };
}

}  // namespace

Scenes shellScenes() {
  const auto notifications = [] { Navigator::instance()->openNotifications(); };
  const auto none = [](FakeSessionRepository& r) {
    r.answer(
        QStringLiteral("notifications"),
        NotificationsResult::fromJson({{"notifications", nlohmann::json::array()}, {"unread", 0}}));
  };
  // More rows than the panel shows: Tab scrolls each one into view.
  const auto many = [](FakeSessionRepository& r) {
    static const char* const kinds[] = {"friend_request", "room_invite", "share_bundle",
                                        "friend_accepted", "dns_suggestion"};
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 14; ++i) {
      list.push_back({{"id", "n" + std::to_string(i)},
                      {"kind", kinds[i % 5]},
                      {"title", "Notification " + std::to_string(i + 1)},
                      {"read", i >= 5},
                      {"created_at", "2026-12-15T10:00:00Z"}});
    }
    r.answer(QStringLiteral("notifications"),
             NotificationsResult::fromJson({{"notifications", list}, {"unread", 5}}));
  };
  return {
      {.name = "app_splash", .size = {1280, 800}, .restore = false},
      {.name = "app_desktop", .size = {1280, 800}},
      {.name = "app_desktop_not_set", .size = {1280, 800}, .thisDevice = false},
      {.name = "app_desktop_rail", .size = {1280, 800}, .collapsed = true},
      {.name = "app_phone", .size = {430, 900}},
      {.name = "app_phone_page",
       .size = {430, 900},
       .act = [] { Navigator::instance()->go(Dest::Dns); }},
      {.name = "app_phone_notifications", .size = {430, 900}, .act = notifications},
      {.name = "app_desktop_notifications", .size = {1280, 800}, .act = notifications},
      {.name = "app_desktop_notifications_many",
       .size = {1280, 800},
       .act = notifications,
       .server = many},
      // Nothing to show: the panel is as wide as its note.
      {.name = "app_desktop_notifications_empty",
       .size = {1280, 800},
       .act = notifications,
       .server = none},
      {.name = "app_phone_notifications_empty",
       .size = {430, 900},
       .act = notifications,
       .server = none},
      {.name = "app_desktop_snack", .size = {1280, 800}, .actOn = snack(false)},
      {.name = "app_phone_snack_error", .size = {430, 900}, .actOn = snack(true)},
      {.name = "app_desktop_rail_tooltip",
       .size = {1280, 800},
       .collapsed = true,
       .hover = "railItem"},
      {.name = "app_desktop_title_bar", .size = {1280, 800}, .titleBar = true},
  };
}

}  // namespace shots
