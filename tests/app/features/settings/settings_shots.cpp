// The settings pages' scenes of the review shots: the page and its name
// dialog, the licences page, and the This PC card in each of the daemon's
// states.
#include <functional>

#include "core/models/me_result.h"
#include "core/navigation/navigator.h"
#include "shot_scene.h"

namespace shots {

namespace {

// Takes no arguments so that it can be used directly as a scene's `act`.
void openSettings() {
  Navigator::instance()->go(Dest::Settings);
}

// Goes to Settings first, then opens the licences route on top of that destination, so the result
// doesn't depend on where the navigator was before.
void openLicenses() {
  Navigator::instance()->go(Dest::Settings);
  Navigator::instance()->open(RouteType::LicensePage);
}

// Builds a status whose fields agree with each other: `online` is derived from `state`, and `mine`
// sets both the ownership flag and the owner's name. `pcStatus("stopped")` is therefore offline
// and owned by `PC\ann`, while `pcStatus("connected", false)` is online and owned by `PC\bob`.
DaemonStatus pcStatus(const char* state, bool mine = true) {
  DaemonStatus s;
  s.state = QString::fromUtf8(state);
  s.deviceId = QStringLiteral("d0");
  s.deviceName = QStringLiteral("pc");
  s.meshIp = QStringLiteral("100.64.0.1");
  s.server = QStringLiteral("https://demo.marrowin.test");
  s.online = s.state == QLatin1String("connected");
  s.youAreOwner = mine;
  s.owner = mine ? QStringLiteral("PC\\ann") : QStringLiteral("PC\\bob");
  return s;
}

// Brings the card to 24 units below the scroller's top edge. If either item isn't found, the page
// stays where it is.
void scrollToThisPc(QQuickItem* root) {
  QQuickItem* card = itemNamed(root, "thisPcCard");
  QQuickItem* scroller = itemNamed(root, "settingsScroller");
  if (!card || !scroller) return;
  const QPointF at = card->mapToItem(scroller, QPointF(0, 0));
  // `at.y()` is measured from the scroller's visible top, so the current offset has to be added
  // back. With `contentY` at 100 and the card 300 down, the new offset is 100 + 300 - 24 = 376.
  scroller->setProperty("contentY", scroller->property("contentY").toDouble() + at.y() - 24);
}

// The settings page scrolled to the This PC card, over `daemon`.
Scene withDaemon(const char* name, std::function<void(FakeDaemonClient&)> daemon) {
  return {.name = name,
          .size = {1280, 800},
          .act = openSettings,
          .daemon = std::move(daemon),
          .actOn = scrollToThisPc};
}

}  // namespace

Scenes settingsScenes() {
  // The dialog the page's name button opens.
  Scene editName{.name = "app_settings_edit_name", .size = {1280, 800}, .act = openSettings};
  // Answers the "me" request with a fixed user, so the name shown doesn't depend on a real
  // account.
  editName.server = [](FakeSessionRepository& r) {
    r.answer(QStringLiteral("me"), MeResult::fromJson({{"user",
                                                        {{"id", "u1"},
                                                         {"username", "alice"},
                                                         {"display_name", "Alice Martin"},
                                                         {"email", "alice@example.com"},
                                                         {"role", "owner"}}}}));
  };
  editName.actOn = [](QQuickItem* root) {
    // Fires the button's `tapped` by name, with no pointer event. Both names are plain strings
    // that the compiler can't check: if `editName` is renamed in the page, the step does nothing
    // and the dialog stays closed.
    if (QQuickItem* button = itemNamed(root, "editName"))
      QMetaObject::invokeMethod(button, "tapped");
  };
  // The end of the licences page: the toolkit's entry, in the app's language.
  Scene licensesEnd{.name = "app_licenses_phone_end", .size = {430, 900}, .act = openLicenses};
  licensesEnd.actOn = [](QQuickItem* root) {
    QQuickItem* page = itemNamed(root, "licensePage");
    // Searches inside the licences page rather than from the root, so a `pageBody` elsewhere can't
    // be picked up.
    QQuickItem* body = page ? itemNamed(page, "pageBody") : nullptr;
    if (!body) return;
    // The largest offset that still fills the view: content 2400 high in a body of 900 gives 1500.
    const double end =
        body->property("contentHeight").toDouble() - body->property("height").toDouble();
    body->setProperty("contentY", end);
  };
  // The confirmation that "Remove this PC" asks for.
  Scene removeConfirm = withDaemon("app_this_pc_remove_confirm",
                                   [](FakeDaemonClient& d) { d.current = pcStatus("connected"); });
  // Replaces the `actOn` that `withDaemon` set, so it has to do the scrolling itself before
  // pressing the button.
  removeConfirm.actOn = [](QQuickItem* root) {
    scrollToThisPc(root);
    if (QQuickItem* button = itemNamed(root, "thisPcRemove"))
      QMetaObject::invokeMethod(button, "tapped");
  };
  // The daemon scenes differ only in the fake's state: "off" clears `running` and leaves `current`
  // alone, while "needs login" uses a default `DaemonStatus` with none of the `pcStatus` values.
  return {
      editName,
      {.name = "app_settings_desktop", .size = {1280, 800}, .act = openSettings},
      {.name = "app_settings_phone", .size = {430, 900}, .act = openSettings},
      {.name = "app_licenses_desktop", .size = {1280, 800}, .act = openLicenses},
      {.name = "app_licenses_phone", .size = {430, 900}, .act = openLicenses},
      licensesEnd,
      withDaemon("app_this_pc_off", [](FakeDaemonClient& d) { d.running = false; }),
      withDaemon("app_this_pc_needs_login",
                 [](FakeDaemonClient& d) { d.current = DaemonStatus{}; }),
      withDaemon("app_this_pc_stopped",
                 [](FakeDaemonClient& d) { d.current = pcStatus("stopped"); }),
      withDaemon("app_this_pc_pending",
                 [](FakeDaemonClient& d) { d.current = pcStatus("pending_approval"); }),
      withDaemon("app_this_pc_connected",
                 [](FakeDaemonClient& d) { d.current = pcStatus("connected"); }),
      withDaemon("app_this_pc_error", [](FakeDaemonClient& d) { d.current = pcStatus("error"); }),
      withDaemon("app_this_pc_other_owner",
                 [](FakeDaemonClient& d) { d.current = pcStatus("connected", false); }),
      removeConfirm,
  };
}

}  // namespace shots
