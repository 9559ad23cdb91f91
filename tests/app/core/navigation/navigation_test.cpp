/*
 * Follows a navigation request along its two paths. Shell calls go from the Navigator through its
 * ShellHub to the attached shell, and routes open on the attached RouteStack, which gives back a
 * RouteFuture to wait on. The Navigator is one instance shared by the tests, so a test has to
 * leave it without a hub or a stack; HubShell and NavigatorStack see to that in their destructors.
 * Two tests assert the empty state before they begin and fail if something is still attached.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#include "core/navigation/dest.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_type.h"
#include "core/navigation/shell_hub.h"
#include "fake_shell.h"
#include "qt_test_support.h"
#include "quick_harness.h"

namespace {

class Navigation : public ::testing::Test {
 protected:
  // Done before each test, so that any one of them can also run alone.
  void SetUp() override { QuickHarness::ensureApp(); }
};

TEST_F(Navigation, DestinationOrderAndPhoneTabsAreTheContract) {
  const Dest order[] = {Dest::Devices, Dest::Friends, Dest::Shares,  Dest::ExitNodes,
                        Dest::Gaming,  Dest::Dns,     Dest::Settings};
  // The loop runs to kDestCount while the array holds seven entries, so a new destination needs
  // its entry above as well.
  for (int i = 0; i < kDestCount; ++i) EXPECT_EQ(destAt(i), order[i]) << i;
  // Valid positions run from 0 to kDestCount - 1; the neighbours on both sides give nothing.
  EXPECT_EQ(destAt(-1), std::nullopt);
  EXPECT_EQ(destAt(kDestCount), std::nullopt);

  EXPECT_EQ(static_cast<int>(MobileTab::Devices), 0);
  EXPECT_EQ(static_cast<int>(MobileTab::Settings), 3);
  EXPECT_EQ(mobileTabFor(Dest::Devices), MobileTab::Devices);
  EXPECT_EQ(mobileTabFor(Dest::Friends), MobileTab::Friends);
  EXPECT_EQ(mobileTabFor(Dest::Gaming), MobileTab::Gaming);
  EXPECT_EQ(mobileTabFor(Dest::Settings), MobileTab::Settings);
  // These have no tab of their own on the phone.
  for (Dest pushed : {Dest::Shares, Dest::ExitNodes, Dest::Dns}) {
    EXPECT_EQ(mobileTabFor(pushed), std::nullopt);
  }
}

TEST_F(Navigation, HubForwardsEveryOperationToTheAttachedShell) {
  ShellHub hub;
  FakeShell shell;
  RouteStack stack(makeRoute(RouteType::Home));
  // No route is opened for this future. It is just a value to recognise when the hub hands it
  // back.
  shell.future = RouteFuture(&stack, 7);
  hub.attach(&shell);

  hub.go(Dest::Dns);
  hub.openRoom("r1");
  hub.openDevice("d1");
  hub.share("d2", std::optional<QString>("f1"));
  EXPECT_EQ(shell.lastFriendId, "f1");
  EXPECT_EQ(hub.openNotifications(), shell.future);
  EXPECT_EQ(hub.openPerApp(), shell.future);
  // The fake writes a destination as its number: Dns is sixth in the order, counted from 0, hence
  // "go 5".
  EXPECT_EQ(shell.calls, QStringList({"go 5", "openRoom r1", "openDevice d1", "share d2",
                                      "openNotifications", "openPerApp"}));
}

TEST_F(Navigation, WithoutAShellEveryOperationDoesNothingAndYieldsNoFuture) {
  ShellHub hub;
  hub.go(Dest::Friends);
  hub.openRoom("r");
  hub.openDevice("d");
  hub.share("d", std::nullopt);
  EXPECT_FALSE(hub.openNotifications().valid());
  EXPECT_FALSE(hub.openPerApp().valid());

  // A shell that went away without detaching counts as none.
  auto shell = std::make_unique<FakeShell>();
  hub.attach(shell.get());
  // The shell is destroyed with no call to detach, so the hub has to notice by itself; a kept
  // pointer would dangle in the calls below.
  shell.reset();
  EXPECT_EQ(hub.attachedShell(), nullptr);
  EXPECT_FALSE(hub.openNotifications().valid());
}

TEST_F(Navigation, DetachClearsOnlyTheAttachedShellInEitherOrder) {
  ShellHub hub;
  FakeShell desktop, phone;

  // The new shell attaches before the old one is disposed.
  hub.attach(&desktop);
  hub.attach(&phone);
  // The desktop shell is no longer the attached one, so its late goodbye must not cut off the
  // phone shell.
  hub.detach(&desktop);
  EXPECT_EQ(hub.attachedShell(), &phone);
  hub.go(Dest::Gaming);
  EXPECT_TRUE(desktop.calls.isEmpty());
  EXPECT_EQ(phone.calls, QStringList{"go 4"});

  // The old shell is disposed first.
  hub.detach(&phone);
  EXPECT_EQ(hub.attachedShell(), nullptr);
  hub.attach(&desktop);
  // The same rule the other way round: a second detach of the phone shell leaves the desktop shell
  // in place.
  hub.detach(&phone);
  EXPECT_EQ(hub.attachedShell(), &desktop);
}

TEST_F(Navigation, AttachRefusesWhatIsNoShell) {
  ShellHub hub;
  FakeShell shell;
  QObject plain;
  hub.attach(&shell);
  // A plain object, the hub itself and null are each turned down and leave the earlier shell
  // attached. Null does not clear it either; detach does that.
  hub.attach(&plain);
  hub.attach(&hub);
  hub.attach(nullptr);
  EXPECT_EQ(hub.attachedShell(), &shell);
}

TEST_F(Navigation, NavigatorForwardsToTheHubsShellAndDoesNothingWithoutOne) {
  Navigator* nav = Navigator::instance();
  ASSERT_EQ(nav->hub(), nullptr);
  nav->go(Dest::Friends);
  nav->openRoom("r");
  EXPECT_FALSE(nav->openNotifications().valid());
  EXPECT_FALSE(nav->openPerApp().valid());

  // Attaches itself to the Navigator on construction and detaches at the end of the test.
  HubShell shell;
  RouteStack stack(makeRoute(RouteType::Home));
  shell.future = RouteFuture(&stack, 7);
  nav->go(Dest::Dns);
  nav->openRoom("r1");
  nav->openDevice("d1");
  // A friend left out arrives as std::nullopt. The fake starts with "unset", so the check below
  // proves that the argument was really passed on.
  nav->share("d2");
  EXPECT_EQ(shell.lastFriendId, std::nullopt);
  nav->share("d3", QStringLiteral("f1"));
  EXPECT_EQ(shell.lastFriendId, "f1");
  EXPECT_EQ(nav->openNotifications(), shell.future);
  EXPECT_EQ(nav->openPerApp(), shell.future);
  EXPECT_EQ(shell.calls, QStringList({"go 5", "openRoom r1", "openDevice d1", "share d2",
                                      "share d3", "openNotifications", "openPerApp"}));
}

// The root's hub and the route host's stack may be replaced (a new window
// built before the old one goes); only the attached one detaches itself.
TEST_F(Navigation, NavigatorTellsOnlyOfAnotherHubOrStackAndKeepsTheNewOne) {
  Navigator* nav = Navigator::instance();
  ShellHub first, second;
  QSignalSpy spy(nav, &Navigator::changed);
  nav->attachHub(&first);
  // Attaching the same hub again changes nothing and must not emit changed, so the count stays at
  // 1.
  nav->attachHub(&first);
  EXPECT_EQ(spy.count(), 1);
  nav->attachHub(&second);
  nav->detachHub(&first);
  // The second hub brought the count to 2. Detaching the first, which was already replaced, adds
  // nothing.
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(nav->hub(), &second);
  nav->detachHub(&second);
  EXPECT_EQ(nav->hub(), nullptr);

  RouteStack a(makeRoute(RouteType::Home)), b(makeRoute(RouteType::Home));
  nav->attachStack(&a);
  nav->attachStack(&b);
  nav->detachStack(&a);
  EXPECT_EQ(nav->stack(), &b);
  nav->detachStack(&b);
  EXPECT_EQ(nav->stack(), nullptr);
  {
    // Both are destroyed while still attached and without a detach, so the Navigator has to drop
    // its pointers by itself.
    ShellHub gone;
    RouteStack goneStack(makeRoute(RouteType::Home));
    nav->attachHub(&gone);
    nav->attachStack(&goneStack);
  }
  EXPECT_EQ(nav->hub(), nullptr);
  EXPECT_EQ(nav->stack(), nullptr);
}

TEST_F(Navigation, RouteRegistryMapsEveryTypeToItsViewAndKind) {
  // Walking the meta enum brings a newly added route type under these checks without a change
  // here.
  const QMetaEnum e = QMetaEnum::fromType<RouteType>();
  for (int i = 0; i < e.keyCount(); ++i) {
    const auto type = static_cast<RouteType>(e.value(i));
    const RouteEntry& entry = routeEntry(type);
    EXPECT_EQ(entry.type, type) << e.key(i);
    EXPECT_EQ(routeTypeNamed(QString::fromLatin1(e.key(i))), type);
    const Route route = makeRoute(type);
    EXPECT_EQ(route.name, QString::fromLatin1(e.key(i)));
    EXPECT_EQ(route.kind, entry.kind);
    // Every declared argument is there, and nothing else.
    QStringList declared;
    for (const RouteArgument& a : entry.arguments) {
      // A slot with a null name declares no argument.
      if (a.name != nullptr) declared << QString::fromLatin1(a.name);
    }
    // A QVariantMap returns its keys in sorted order, so the declared names are sorted to match.
    declared.sort();
    EXPECT_EQ(route.arguments.keys(), declared) << e.key(i);
    // Home is left out because its view comes from the route host's own home component.
    if (type != RouteType::Home) {
      EXPECT_TRUE(routeSource(type).toString().endsWith(".qml")) << e.key(i);
    }
  }
  EXPECT_EQ(routeSource(RouteType::NotificationsPanel),
            QUrl("qrc:/qt/qml/Marrowin/Features/Common/NotificationsPanel.qml"));
  EXPECT_EQ(routeEntry(RouteType::NotificationsPanel).kind, Routes::Kind::Panel);
  EXPECT_EQ(routeEntry(RouteType::MobileShareSheet).kind, Routes::Kind::Sheet);
  EXPECT_EQ(routeTypeNamed("NoSuchRoute"), std::nullopt);
  EXPECT_EQ(routeTypeNamed(""), std::nullopt);
}

// A view reads its arguments as declared: what the opener leaves out, gives
// as something else or gives undeclared never reaches it.
TEST_F(Navigation, RouteArgumentsAreCompleteAndOfTheirDeclaredTypes) {
  // A refused value is replaced by the declared default: 2.5 for capGb gives 10, while 25.0 is
  // whole and passes through as a double. A missing friend arrives as a null value, not as an
  // empty text.
  struct Case {
    const char* what;
    RouteType type;
    QVariantMap given;
    QVariantMap expected;
  } cases[] = {
      {"cap left out", RouteType::ShareCapDialog, {}, {{"capOn", true}, {"capGb", 10}}},
      {"cap given",
       RouteType::ShareCapDialog,
       {{"capOn", false}, {"capGb", 40}},
       {{"capOn", false}, {"capGb", 40}}},
      {"a QML number",
       RouteType::ShareCapDialog,
       {{"capGb", 25.0}},
       {{"capOn", true}, {"capGb", 25.0}}},
      {"a fraction is no count",
       RouteType::ShareCapDialog,
       {{"capGb", 2.5}},
       {{"capOn", true}, {"capGb", 10}}},
      {"a text for a flag",
       RouteType::ShareCapDialog,
       {{"capOn", "yes"}},
       {{"capOn", true}, {"capGb", 10}}},
      {"no friend",
       RouteType::MobileShareSheet,
       {{"deviceId", "d1"}},
       {{"deviceId", "d1"}, {"friendId", QVariant::fromValue(nullptr)}}},
      {"a friend",
       RouteType::MobileShareSheet,
       {{"deviceId", "d1"}, {"friendId", "u1"}},
       {{"deviceId", "d1"}, {"friendId", "u1"}}},
      {"a number for a text", RouteType::MobileDeviceScreen, {{"deviceId", 7}}, {{"deviceId", ""}}},
      {"undeclared dropped", RouteType::SharesScreen, {{"desktop", false}}, {}},
      {"a list",
       RouteType::ShareLanPicker,
       {{"selected", QStringList{"10.0.0.2"}}},
       {{"deviceId", ""}, {"selected", QStringList{"10.0.0.2"}}}},
      {"no list",
       RouteType::ShareLanPicker,
       {{"deviceId", "d1"}},
       {{"deviceId", "d1"}, {"selected", QVariantList()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QVariantMap out = routeArguments(c.type, c.given);
    EXPECT_EQ(out.keys(), c.expected.keys());
    for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
      // Types are compared apart from values because QVariant counts numbers of different types as
      // equal, so 10 and 10.0 would pass the next check.
      EXPECT_EQ(out.value(it.key()).metaType(), it->metaType()) << it.key().toStdString();
      EXPECT_EQ(out.value(it.key()), *it) << it.key().toStdString();
    }
  }
}

TEST_F(Navigation, OpeningARouteCanBeAwaitedForItsResult) {
  NavigatorStack stack;
  Navigator* nav = Navigator::instance();
  QSignalSpy closed(&stack, &RouteStack::closed);

  auto waiting = nav->openAndWait(RouteType::NotificationsPanel);
  ASSERT_EQ(stack.depth(), 2);
  EXPECT_EQ(stack.top().kind, Routes::Kind::Panel);
  EXPECT_EQ(stack.top().name, "NotificationsPanel");
  // Another route closing is not this one's answer.
  const RouteFuture other = nav->open(RouteType::MobileShareSheet);
  // Removed by its id, which leaves the panel on top again for the pop that carries the answer.
  stack.remove(other.id(), "other");
  stack.pop(QVariant("answer"));
  EXPECT_EQ(mwtest::await(std::move(waiting)), QVariant("answer"));
  EXPECT_EQ(closed.count(), 2);

  // Popping to the first route ends every wait with no result.
  auto a = nav->open(RouteType::SharesScreen).result();
  auto b = nav->open(RouteType::MobileShareSheet).result();
  nav->popToFirst();
  // A route closed while awaited answers with an empty QVariant. The std::nullopt in the next test
  // stands for a wait that never saw its route close.
  EXPECT_EQ(mwtest::await(std::move(a)), QVariant());
  EXPECT_EQ(mwtest::await(std::move(b)), QVariant());
}

TEST_F(Navigation, NoFutureWithoutAStackForHomeOrOnceTheRouteIsGone) {
  Navigator* nav = Navigator::instance();
  ASSERT_EQ(nav->stack(), nullptr);
  EXPECT_FALSE(nav->open(RouteType::SharesScreen).valid());
  EXPECT_EQ(mwtest::await(nav->openAndWait(RouteType::SharesScreen)), std::nullopt);

  {
    NavigatorStack stack;
    // Home is the first route and cannot be opened again: no future comes back and the depth stays
    // 1.
    EXPECT_FALSE(nav->open(RouteType::Home).valid());
    EXPECT_EQ(stack.depth(), 1);

    const RouteFuture f = nav->open(RouteType::MobileRoomScreen, {{"roomId", "r1"}});
    ASSERT_TRUE(f.valid());
    EXPECT_EQ(stack.top().arguments.value("roomId"), "r1");
    EXPECT_TRUE(nav->close(f, 3));
    // The first close took the route away, so the same future has nothing left to close.
    EXPECT_FALSE(nav->close(f, 3));

    const RouteFuture gone = nav->open(RouteType::DnsScreen);
    stack.pop();
    // The result is asked for after the route was popped. It has to end at once, since no further
    // closing will come to wake it.
    EXPECT_EQ(mwtest::await(gone.result()), std::nullopt);
    EXPECT_EQ(mwtest::await(RouteFuture().result()), std::nullopt);
  }

  // The stack going away ends the wait too.
  auto owned = std::make_unique<NavigatorStack>();
  auto waiting = nav->open(RouteType::DnsScreen).result();
  // Destroyed while the wait is pending; without an end to it the await below would hang.
  owned.reset();
  EXPECT_EQ(mwtest::await(std::move(waiting)), std::nullopt);
  EXPECT_EQ(nav->stack(), nullptr);
}

}  // namespace
