// The friends page's scenes of the review shots, over the friends' account
// (socialfixture): the page on both shells, a friend's More menu, the page
// with no friends and no requests, the add dialog and the picker of the
// device to share with a friend, with a few devices and with more than it
// shows.
#include <QMetaObject>

#include <cstdio>
#include <optional>
#include <string>

#include "core/navigation/navigator.h"
#include "shot_scene.h"
#include "social_fixture.h"

namespace shots {

namespace {

// The friends page, with the route `dialog` open over it unless none.
Scene friendsScene(const char* name, QSize size, std::optional<RouteType> dialog = {}) {
  return {.name = name,
          .size = size,
          .act =
              [dialog] {
                Navigator::instance()->go(Dest::Friends);
                if (dialog) Navigator::instance()->open(*dialog);
              },
          .account = socialfixture::answer<FakeSessionRepository>};
}

}  // namespace

// No friends and no requests.
void noFriends(FakeSessionRepository& r) {
  r.answer(QStringLiteral("friends"), QList<Friend>());
  r.answer(QStringLiteral("friendRequests"),
           FriendRequests::fromJson(
               {{"incoming", nlohmann::json::array()}, {"outgoing", nlohmann::json::array()}}));
}

// More approved devices than "Which device?" shows at once.
void manyDevices(FakeSessionRepository& r) {
  nlohmann::json devices = nlohmann::json::array();
  for (int i = 0; i < 18; ++i) {
    const std::string name = "device-" + std::to_string(i + 1);
    const std::string ip = "100.101.1." + std::to_string(i + 2);
    devices.push_back(shellfixture::device(i, name.c_str(), ip.c_str(), i % 3 != 2));
  }
  r.answer(QStringLiteral("devices"), shellfixture::listOf<Device>(devices, &Device::fromJson));
}

Scenes friendsScenes() {
  // The first friend's More menu open over the page.
  Scene more = friendsScene("app_desktop_friends_more", {1280, 800});
  more.actOn = [](QQuickItem* root) {
    if (QQuickItem* button = itemNamed(root, "more"))
      QMetaObject::invokeMethod(button, "tapped");
    else
      std::fprintf(stderr, "marrowin_shell_shots: no More button\n");
  };
  Scene empty = friendsScene("app_desktop_friends_empty", {1280, 800});
  empty.server = noFriends;
  Scene manyChoices =
      friendsScene("app_desktop_which_device_many", {1280, 800}, RouteType::ShareDevicePicker);
  manyChoices.server = manyDevices;
  Scene phoneEmpty = friendsScene("app_phone_friends_empty", {430, 900});
  phoneEmpty.server = noFriends;
  return {
      friendsScene("app_desktop_friends", {1280, 800}),
      more,
      empty,
      friendsScene("app_desktop_add_friend", {1280, 800}, RouteType::AddFriendDialog),
      friendsScene("app_desktop_which_device", {1280, 800}, RouteType::ShareDevicePicker),
      manyChoices,
      friendsScene("app_phone_friends", {430, 900}),
      phoneEmpty,
  };
}

}  // namespace shots
