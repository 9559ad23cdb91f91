// The phone home page's scenes of the review shots, over the friends'
// account (socialfixture): connected, and with this PC's connection off.
#include "core/state/app_scope.h"
#include "qt_test_support.h"
#include "shot_scene.h"
#include "social_fixture.h"

namespace shots {

Scenes homeScenes() {
  const auto account = socialfixture::answer<FakeSessionRepository>;
  return {
      {.name = "app_phone_home", .size = {430, 900}, .account = account},
      {.name = "app_phone_home_off",
       .size = {430, 900},
       .act = [] { mwtest::await(AppScope::installed()->store()->local().setConnected(false)); },
       .account = account},
  };
}

}  // namespace shots
