// The shell's scenes of the review shots: the splash; the desktop at
// 1280x800 with the expanded sidebar (every badge kind, this device set and
// "Not set") and with the rail; the phone at 430x900 with the tab bar, a
// pushed page and the notifications page; the desktop's notifications panel.
#include <nlohmann/json.hpp>

#include "core/models/app_notification.h"
#include "core/navigation/navigator.h"
#include "shot_scene.h"

namespace shots {

Scenes shellScenes() {
  const auto notifications = [] { Navigator::instance()->openNotifications(); };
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
      // Nothing to show: the panel is as wide as its note.
      {.name = "app_desktop_notifications_empty",
       .size = {1280, 800},
       .act = notifications,
       .server =
           [](FakeSessionRepository& r) {
             r.answer(QStringLiteral("notifications"),
                      NotificationsResult::fromJson(
                          {{"notifications", nlohmann::json::array()}, {"unread", 0}}));
           }},
  };
}

}  // namespace shots
