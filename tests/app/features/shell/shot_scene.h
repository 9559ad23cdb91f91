#pragma once

// One scene of the app's review shots (marrowin_shell_shots) and what the
// areas' scene files share: each area lists its scenes in a file beside its
// own tests, and shots_main.cpp runs them from one table.

#include <QDateTime>
#include <QObject>
#include <QQuickItem>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

#include "state/fake_daemon_client.h"
#include "state/fake_session_repository.h"

namespace shots {

struct Scene {
  const char* name;
  QSize size;
  bool restore = true;             // false: the splash
  bool collapsed = false;          // the rail
  bool thisDevice = true;          // false: "Not set"
  std::function<void()> act = {};  // after the store has loaded
  // The area's account over the shell's (shellfixture), and the host name
  // that makes one of its devices this PC.
  std::function<void(FakeSessionRepository&)> account = {};
  QString host = QStringLiteral("pc");
  QDateTime now = {};                                       // invalid: the wall clock
  bool signedIn = true;                                     // false: the sign-in screen
  std::function<void(FakeSessionRepository&)> server = {};  // more answers
  std::function<void(FakeDaemonClient&)> daemon = {};       // this PC's daemon
  std::function<void(QQuickItem*)> actOn = {};              // on the root item
  // The pointer rests on the first item whose objectName starts with this,
  // until its tooltip shows; again before each look, as a check's presses
  // move the pointer away.
  const char* hover = nullptr;
  bool titleBar = false;  // the window host draws the app's own title bar
};

using Scenes = std::vector<Scene>;

// Each area's scenes, defined in the file beside that area's tests.
Scenes shellScenes();
Scenes exampleScenes();
Scenes devicesScenes();
Scenes dnsScenes();
Scenes authScenes();
Scenes settingsScenes();
Scenes exitScenes();
Scenes friendsScenes();
Scenes shareScenes();
Scenes sharesScenes();
Scenes gamingScenes();
Scenes homeScenes();

// Lets the shown window settle; says so when it does not.
void settle();

// Rests the pointer on the first item below `root` whose objectName starts
// with `prefix` and waits for its tooltip, if it has one; says so when the
// item is not there or its tooltip does not show.
void hover(QQuickItem* root, const char* prefix);

// An item below `root` by its objectName.
QQuickItem* itemNamed(QQuickItem* root, const char* name);

// An object of a shown window by its objectName: an item, or an object
// declared inside one (a page's model), which need not be an item.
QObject* shown(const char* name);

// The model of the page `page` below `root`, to act on it as a tap would.
QObject* pageModel(QQuickItem* root, const char* page);

}  // namespace shots
