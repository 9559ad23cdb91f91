// The friends page's scenes of the review shots, over the friends' account
// (socialfixture): the page on both shells, the add dialog and the picker of
// the device to share with a friend.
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

Scenes friendsScenes() {
  return {
      friendsScene("app_desktop_friends", {1280, 800}),
      friendsScene("app_desktop_add_friend", {1280, 800}, RouteType::AddFriendDialog),
      friendsScene("app_desktop_which_device", {1280, 800}, RouteType::ShareDevicePicker),
      friendsScene("app_phone_friends", {430, 900}),
  };
}

}  // namespace shots
