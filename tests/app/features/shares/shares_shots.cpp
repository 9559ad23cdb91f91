// The shares page's scenes of the review shots, over the friends' account
// (socialfixture), on both shells, and with nothing shared either way.
#include "core/navigation/navigator.h"
#include "shot_scene.h"
#include "social_fixture.h"

namespace shots {

namespace {

void noShares(FakeSessionRepository& r) {
  r.answer(QStringLiteral("shares:outgoing"), QList<Share>());
  r.answer(QStringLiteral("shares:incoming"), QList<Share>());
  r.answer(QStringLiteral("bundles"), QList<ShareBundle>());
}

}  // namespace

Scenes sharesScenes() {
  const auto shares = [] { Navigator::instance()->go(Dest::Shares); };
  const auto account = socialfixture::answer<FakeSessionRepository>;
  return {
      {.name = "app_desktop_shares", .size = {1280, 800}, .act = shares, .account = account},
      {.name = "app_phone_shares", .size = {430, 900}, .act = shares, .account = account},
      {.name = "app_desktop_shares_empty",
       .size = {1280, 800},
       .act = shares,
       .account = account,
       .server = noShares},
      {.name = "app_phone_shares_empty",
       .size = {430, 900},
       .act = shares,
       .account = account,
       .server = noShares},
  };
}

}  // namespace shots
