// The phone exit pages through their QML, and the pickers they open as
// routes of a route host: the app picker dialog and the route sheet.
#include <gtest/gtest.h>

#include <QHash>
#include <QQuickItem>
#include <QTest>

#include <functional>
#include <memory>

#include "core/local/mock_local_node.h"
#include "core/navigation/navigator.h"
#include "exit_fixtures.h"
#include "fake_shell.h"
#include "features/exit/desktop_exit_screen_model.h"
#include "features/exit/mobile_exit_apps_screen_model.h"
#include "state/fake_pruvel_repository.h"
#include "state/memory_preferences_store.h"
#include "store_page_test.h"
#include "ui/feedback.h"
#include "ui/mw_theme.h"
#include "wait_for.h"

using namespace std::chrono_literals;
using namespace exitfx;

namespace {

// The simulator, with the download rate a running node reports per app.
class RatedNode : public MockLocalNode {
 public:
  QHash<QString, qint64> rates;
  QList<AppRule> appRules() const override {
    QList<AppRule> rules = MockLocalNode::appRules();
    for (AppRule& rule : rules) {
      const auto it = rates.constFind(rule.app.id);
      if (it != rates.constEnd()) rule.rateBps = *it;
    }
    return rules;
  }
};

// Own exits nas (online) and old (offline) besides this PC, and a friend's
// vps (online); this PC is "pc". Dana uses nas.
ExitNodes someExits() {
  return nodes(json::array({exitJson("pc", true, true, 1), exitJson("nas", true, true, 50),
                            exitJson("old", true, false, 5)}),
               json::array({exitJson("vps", false, true, 10)}),
               json::array({{{"share_id", "s1"},
                             {"user", {{"id", "u2"}, {"username", "dana"}}},
                             {"device", {{"name", "nas"}}}}}));
}

// The first item under `item` whose text is `text`.
QQuickItem* withText(QQuickItem* item, const QString& text) {
  if (item == nullptr) return nullptr;
  if (item->property("text").toString() == text) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = withText(child, text)) return found;
  return nullptr;
}

class MobileExitPages : public StoreTest<> {
 protected:
  void TearDown() override {
    if (page) page->setProperty("store", QVariant());
    StoreTest::TearDown();
  }

  // A store on this PC over `exits` and the rated node.
  void open(ExitNodes exits) {
    repo->answer("exitNodes", std::move(exits));
    repo->answer("devices", QList<Device>{Device::fromJson({{"id", "pc"}, {"name", "pc"}})});
    auto rated = std::make_unique<RatedNode>();
    node = rated.get();
    store = std::make_unique<PruvelStore>(
        std::move(rated), 0ms, repo, QStringLiteral("https://fake.test"),
        SettingsStore(std::make_shared<MemoryPreferencesStore>()),
        [] { return std::optional<QString>(QStringLiteral("pc")); });
    mwtest::await(store->start());
    ASSERT_EQ(store->thisDeviceId(), QStringLiteral("pc"));
  }

  // `view` as the first route of a route host whose stack the pickers use,
  // bound to the store.
  void host(const QByteArray& view) {
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Features.Common
      import Marrowin.Navigation
      import Marrowin.Features.Exit
      RouteHost { width: 430; height: 900; home: Component { )" +
                                view + R"( { } } }
    )",
                            {430, 900});
    ASSERT_NE(root, nullptr);
    page = harness().find(QString::fromLatin1(view));
    ASSERT_NE(page, nullptr);
    page->setProperty("store", QVariant::fromValue(store.get()));
  }

  QQuickItem* item(const QString& name) { return harness().find(name); }
  // The pickers read the store in scope, which these tests leave empty: the
  // picker `view` gets the test's store once it opens.
  ::testing::AssertionResult bindStore(const QString& view) {
    if (!mwtest::waitFor([&] { return item(view) != nullptr; }))
      return ::testing::AssertionFailure() << view.toStdString() << " never opened";
    QObject* model = item(view)->property("model").value<QObject*>();
    if (!model || !model->setProperty("store", QVariant::fromValue(store.get())))
      return ::testing::AssertionFailure() << view.toStdString() << " has no model";
    return ::testing::AssertionSuccess();
  }
  bool shown(const QString& name) {
    QQuickItem* i = item(name);
    return i != nullptr && i->isVisible() && i->height() > 0;
  }
  // Waits for `name` to show, then clicks its centre as drawn: a frame is
  // laid out first, so the click lands where the user sees the item.
  ::testing::AssertionResult click(const QString& name) {
    auto shownNow = mwtest::waitFor([&] { return shown(name); });
    if (!shownNow) return shownNow << ": " << name.toStdString() << " never showed";
    harness().window()->grabWindow();
    QTest::mouseClick(harness().window(), Qt::LeftButton, {}, harness().centreOf(item(name)));
    return ::testing::AssertionSuccess();
  }

  RatedNode* node = nullptr;
  QQuickItem* page = nullptr;
};

// The exit page selects the friend's online exit first; a tap picks an online
// exit (an offline one stays unpicked), the button routes the whole device
// through it and says so, then offers to stop, which says nothing; the
// per-app card opens the per-app page.
TEST_F(MobileExitPages, TheExitPagePicksAnExitAndTheButtonAppliesIt) {
  HubShell shell;
  open(someExits());
  host("MobileExitScreen");
  const auto selected = [&](const char* id) {
    QQuickItem* row = item(QStringLiteral("phoneExit_") + QLatin1String(id));
    return row != nullptr && row->property("value").toBool();
  };
  const auto label = [&] { return item("exitButton")->property("label").toString(); };
  ASSERT_TRUE(mwtest::waitFor([&] { return selected("vps"); }));
  EXPECT_EQ(item("phoneExit_pc"), nullptr);  // this PC is no exit for itself
  EXPECT_TRUE(shown("usageStop_s1"));
  EXPECT_EQ(label(), "Exit via vps");

  ASSERT_TRUE(click("phoneExit_nas"));
  ASSERT_TRUE(mwtest::waitFor([&] { return selected("nas"); }));
  EXPECT_FALSE(selected("vps"));
  EXPECT_EQ(label(), "Exit via nas");
  ASSERT_TRUE(click("phoneExit_old"));
  mwtest::drainQueued();
  EXPECT_FALSE(selected("old"));
  EXPECT_TRUE(selected("nas"));

  ASSERT_TRUE(click("exitButton"));
  ASSERT_TRUE(mwtest::waitFor([&] { return node->exitMode() == ExitMode::wholeDevice; }));
  EXPECT_EQ(node->exitNodeId(), QStringLiteral("nas"));
  ASSERT_TRUE(mwtest::waitFor([] { return Feedback::instance()->snackShown(); }));
  EXPECT_EQ(Feedback::instance()->snackText(), "Exit node: nas");
  ASSERT_TRUE(mwtest::waitForEq(label, QStringLiteral("Stop using nas")));
  Feedback::instance()->hideSnack();
  ASSERT_TRUE(click("exitButton"));
  ASSERT_TRUE(mwtest::waitFor([&] { return node->exitMode() == ExitMode::off; }));
  EXPECT_TRUE(mwtest::waitForEq(label, QStringLiteral("Exit via nas")));
  EXPECT_FALSE(Feedback::instance()->snackShown());  // stopping says nothing

  ASSERT_TRUE(click("perAppCard"));
  EXPECT_TRUE(mwtest::waitFor([&] { return shell.calls.contains("openPerApp"); }));
}

// "Add apps" opens the app picker: Cancel adds nothing, a tapped app gets a
// rule. Its route chip opens the route sheet with the current route chosen;
// a tapped route closes the sheet and becomes the rule's route.
TEST_F(MobileExitPages, PerAppPageAddsFromTheAppPickerAndRoutesFromTheSheet) {
  open(someExits());
  host("MobileExitAppsScreen");
  ASSERT_TRUE(click("addApps"));
  ASSERT_TRUE(bindStore("AppPickerDialog"));
  ASSERT_TRUE(mwtest::waitFor([&] { return shown("pickApp_firefox"); }));
  EXPECT_TRUE(shown("pickApp_obs"));
  ASSERT_TRUE(click("pickerCancel"));
  ASSERT_TRUE(mwtest::waitFor([&] { return item("AppPickerDialog") == nullptr; }));
  mwtest::drainQueued();
  EXPECT_TRUE(node->appRules().isEmpty());

  ASSERT_TRUE(click("addApps"));
  ASSERT_TRUE(bindStore("AppPickerDialog"));
  ASSERT_TRUE(click("pickApp_firefox"));
  ASSERT_TRUE(mwtest::waitForEq([&] { return node->appRules().size(); }, 1));
  ASSERT_TRUE(mwtest::waitFor([&] { return item("AppPickerDialog") == nullptr; }));
  // An app with a rule is not offered again.
  ASSERT_TRUE(click("addApps"));
  ASSERT_TRUE(bindStore("AppPickerDialog"));
  ASSERT_TRUE(mwtest::waitFor([&] { return shown("pickApp_obs"); }));
  EXPECT_EQ(item("pickApp_firefox"), nullptr);
  ASSERT_TRUE(click("pickerCancel"));
  ASSERT_TRUE(mwtest::waitFor([&] { return item("AppPickerDialog") == nullptr; }));

  const auto chipLabel = [&] {
    return item("routeChip_firefox")->property("chip").value<RouteLook>().label;
  };
  ASSERT_TRUE(click("routeChip_firefox"));
  EXPECT_EQ(chipLabel(), "Direct");
  ASSERT_TRUE(bindStore("RoutePickerSheet"));
  ASSERT_TRUE(mwtest::waitFor([&] { return shown("sheetOption_via:vps"); }));
  EXPECT_NE(withText(item("RoutePickerSheet"), "Route for Firefox"), nullptr);
  EXPECT_TRUE(item("sheetOption_direct")->property("value").toBool());
  EXPECT_FALSE(item("sheetOption_via:vps")->property("value").toBool());
  EXPECT_TRUE(shown("sheetOption_via:nas"));
  EXPECT_TRUE(shown("sheetOption_block"));
  ASSERT_TRUE(click("sheetOption_via:vps"));
  ASSERT_TRUE(mwtest::waitFor([&] { return item("RoutePickerSheet") == nullptr; }));
  ASSERT_TRUE(
      mwtest::waitFor([&] { return node->appRules().first().route == AppRoute::via("vps"); }));
  EXPECT_TRUE(mwtest::waitForEq(chipLabel, QStringLiteral("vps")));
}

// The everything-else chip routes what no rule names, through the same sheet.
TEST_F(MobileExitPages, TheEverythingElseChipRoutesTheRestFromTheSheet) {
  open(someExits());
  host("MobileExitAppsScreen");
  ASSERT_NE(node->defaultRoute(), AppRoute::via("vps"));
  ASSERT_TRUE(click("routeChip__default"));
  ASSERT_TRUE(bindStore("RoutePickerSheet"));
  ASSERT_TRUE(mwtest::waitFor([&] { return shown("sheetOption_via:vps"); }));
  ASSERT_TRUE(click("sheetOption_via:vps"));
  ASSERT_TRUE(mwtest::waitFor([&] { return item("RoutePickerSheet") == nullptr; }));
  EXPECT_TRUE(mwtest::waitFor([&] { return node->defaultRoute() == AppRoute::via("vps"); }));
}

// A rule with traffic shows "↓" and its rate in the accent colour, with a
// highlighted chip on the phone; no rate or a rate of 0 reads "idle". Both
// exit pages read the same rows.
TEST_F(MobileExitPages, ARuleWithTrafficShowsItsRate) {
  open(someExits());
  const QList<AppInfo>& apps = MockLocalNode::catalogue();
  for (int i = 0; i < 4; ++i) mwtest::await(node->addApp(apps[i]));
  node->rates = {{"firefox", 2'100'000}, {"spotify", 140'000}, {"vscode", 0}};
  struct Case {
    const char* appId;
    QString rate;
    bool active;
  };
  const Case cases[] = {
      {"firefox", QStringLiteral("↓ \u20662.1 Mb/s\u2069"), true},
      {"spotify", QStringLiteral("↓ \u2066140 kb/s\u2069"), true},
      {"vscode", QStringLiteral("idle"), false},
      {"battlenet", QStringLiteral("idle"), false},  // no rate known
  };
  MobileExitAppsScreenModel phone;
  phone.setStore(store.get());
  DesktopExitScreenModel desktop;
  desktop.setStore(store.get());
  const auto cell = [](const KeyedListModel* rows, const char* id, const char* role) {
    return rows->value(rows->indexOf(id), role);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appId);
    const MwTone tone = c.active ? MwTone::Cyan : MwTone::Muted;
    EXPECT_EQ(cell(phone.rules(), c.appId, "rate").toString(), c.rate);
    EXPECT_EQ(cell(phone.rules(), c.appId, "rateTone").toInt(), static_cast<int>(tone));
    EXPECT_EQ(cell(phone.rules(), c.appId, "chip").value<RouteLook>().active, c.active);
    EXPECT_EQ(cell(desktop.rules(), c.appId, "rate").toString(), c.rate);
    EXPECT_EQ(cell(desktop.rules(), c.appId, "rateTone").toInt(), static_cast<int>(tone));
  }

  host("MobileExitAppsScreen");
  ASSERT_TRUE(mwtest::waitFor([&] { return shown("appRule_firefox"); }));
  QQuickItem* rate = withText(item("appRule_firefox"), cases[0].rate);
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(rate->isVisible());
  EXPECT_EQ(rate->property("color").value<QColor>(), MwTheme::instance()->pal().cyanText);
  EXPECT_TRUE(item("routeChip_firefox")->property("active").toBool());
  QQuickItem* idle = withText(item("appRule_vscode"), "idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->property("color").value<QColor>(), MwTheme::instance()->pal().textMuted);
  EXPECT_FALSE(item("routeChip_vscode")->property("active").toBool());
}

}  // namespace
