// The friends page's scenes of the review shots, over the friends' account
// (socialfixture): the page on both shells, a friend's More menu, the page
// with no friends and no requests, the add dialog and the picker of the
// device to share with a friend.
#include <QMetaObject>

#include <cstdio>
#include <optional>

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
  Scene phoneEmpty = friendsScene("app_phone_friends_empty", {430, 900});
  phoneEmpty.server = noFriends;
  return {
      friendsScene("app_desktop_friends", {1280, 800}),
      more,
      empty,
      friendsScene("app_desktop_add_friend", {1280, 800}, RouteType::AddFriendDialog),
      friendsScene("app_desktop_which_device", {1280, 800}, RouteType::ShareDevicePicker),
      friendsScene("app_phone_friends", {430, 900}),
      phoneEmpty,
  };
}

}  // namespace shots
