/*
 * Checks the shares page at three levels: the texts built for a single share, the screen model
 * over a fake repository, and the loaded QML page driven by keyboard and measured in the scene.
 * Shares and bundles are built from small JSON objects, and the fixture hands them to the
 * repository before the model opens. Later steps change the repository's answers, or make a call
 * fail, and then look at the model, the snack or the confirmation that results. The QML tests
 * attach the fixture's store to the page after loading it and detach it again at the end.
 */
#include "features/shares/shares_screen_model.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "confirm_probe.h"
#include "features/shares/share_text.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "state/fake_pruvel_repository.h"
#include "store_page_test.h"
#include "ui/feedback.h"
#include "wait_for.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// Unicode left-to-right isolate and its closing mark. They keep addresses, ports and sizes in
// order inside right-to-left text, and being invisible they must be spelled out in the expected
// strings.
const QString L = QStringLiteral("\u2066");
const QString R = QStringLiteral("\u2069");

// The id doubles as the username, so the names in the expected texts are simply the ids.
json user(const char* id) {
  return {{"id", id}, {"username", id}};
}

// Fills in only the parts a case leaves out: a device called nas, owner me, recipient A. The JSON
// is taken by value, so the caller's object stays as written and can still be printed on failure.
Share share(json j) {
  if (!j.contains("device")) j["device"] = {{"id", "d1"}, {"name", "nas"}};
  if (!j.contains("owner")) j["owner"] = user("me");
  if (!j.contains("recipient")) j["recipient"] = user("A");
  return Share::fromJson(j);
}

TEST(ShareText, TitlesAndDetailsByKind) {
  const AppLocalizations& l10n = AppLanguage::texts();
  // Each case pins one formatting rule. A port range with equal ends prints as one number, 22 to
  // 22 giving 22/tcp, while a rule for any protocol prints no protocol at all. Sizes are decimal,
  // so 1500000000 bytes read 1.5 GB, and an exit share without usage data reads 0 B with no cap.
  struct Case {
    json j;
    QString title;
    QString detail;
  } cases[] = {
      {{{"kind", "device"}}, "nas", "All ports"},
      {{{"kind", "device"},
        {"ports",
         {{{"proto", "tcp"}, {"from", 22}, {"to", 22}},
          {{"proto", "any"}, {"from", 3389}, {"to", 3390}}}}},
       "nas",
       L + "22/tcp · 3389–3390" + R},
      {{{"kind", "subnet"},
        {"lan", {{"ip", "192.168.1.20"}, {"name", "printer"}, {"virtual_ip", "10.77.1.20"}}}},
       "printer",
       L + "192.168.1.20" + R + " → " + L + "10.77.1.20" + R + " · via " + L + "nas" + R},
      // No LAN entry: a stand-in title, and the detail starts at the separator.
      {{{"kind", "subnet"}}, "LAN device", " · via " + L + "nas" + R},
      {{{"kind", "exit_node"}, {"exit", {{"used_bytes", 1500000000}}}},
       "Exit node · nas",
       L + "1.5 GB" + R + " · no cap"},
      {{{"kind", "exit_node"}}, "Exit node · nas", L + "0 B" + R + " · no cap"},
      {{{"kind", "exit_node"},
        {"exit", {{"used_bytes", 2000000000}, {"data_cap_bytes", 10000000000}}}},
       "Exit node · nas",
       L + "2 GB" + R + " of " + L + "10 GB" + R},
  };
  for (const Case& c : cases) {
    const auto text = mw::shares::shareText(l10n, share(c.j));
    // The JSON is printed on a mismatch, since the loop would otherwise not tell which case
    // failed.
    EXPECT_EQ(text.title, c.title) << c.j.dump();
    EXPECT_EQ(text.detail, c.detail) << c.j.dump();
  }
}

class SharesPage : public StorePageTest<SharesScreenModel> {
 protected:
  // Sets all three answers before opening the model, so its first load already sees them. Lists
  // left out are answered as empty, which is different from a failed call.
  void start(QList<Share> outgoing, QList<Share> incoming = {}, QList<ShareBundle> bundles = {}) {
    repo->answer("shares:outgoing", std::move(outgoing));
    repo->answer("shares:incoming", std::move(incoming));
    repo->answer("bundles", std::move(bundles));
    open();
  }
};

// Recipient A appears twice with B in between, to show that grouping collects shares that aren't
// adjacent. C has only a revoked share and must produce no group, which leaves two groups from
// four shares.
TEST_F(SharesPage, OutgoingSharesGroupByRecipientAndOnlyLiveOnesShow) {
  start({share({{"id", "s1"}, {"recipient", user("A")}, {"status", "active"}}),
         share({{"id", "s2"}, {"recipient", user("B")}, {"status", "pending"}}),
         share({{"id", "s3"}, {"recipient", user("A")}, {"status", "pending"}}),
         share({{"id", "s4"}, {"recipient", user("C")}, {"status", "revoked"}})},
        {share({{"id", "i1"}, {"owner", user("Z")}, {"status", "active"}}),
         share({{"id", "i2"}, {"owner", user("Z")}, {"status", "pending"}})});
  ASSERT_EQ(model->groups()->count(), 2);
  EXPECT_EQ(model->groups()->keyAt(0), "A");
  EXPECT_EQ(model->groups()->keyAt(1), "B");
  // Within the group the repository's order is kept: s1, then s3.
  const auto a = model->groups()->value(0, "shares").value<QList<ShareEntry>>();
  ASSERT_EQ(a.size(), 2);
  EXPECT_EQ(a[0].id, "s1");
  EXPECT_EQ(a[1].id, "s3");
  EXPECT_FALSE(a[0].pending);
  EXPECT_TRUE(a[1].pending);
  // A share whose JSON carries no expiry reads as permanent.
  EXPECT_EQ(a[0].line, "permanent");
  // The pending incoming share i2 is not listed here, whereas a pending outgoing one is kept and
  // marked.
  ASSERT_EQ(model->incoming()->count(), 1);
  EXPECT_EQ(model->incoming()->value(0, "line").toString(), "from \u2068Z\u2069 · permanent");
  EXPECT_FALSE(model->hasBundles());  // absent, not an empty section
}

TEST_F(SharesPage, EmptySectionsAndTheDesktopSpinner) {
  // A model that never got a store counts as loading, but shows its spinner only in desktop mode,
  // which is also the default.
  SharesScreenModel bare;
  EXPECT_TRUE(bare.showLoading());
  bare.setDesktop(false);
  EXPECT_FALSE(bare.showLoading());
  start({});
  // The lists are empty but loaded, so the spinner gives way to the empty states.
  EXPECT_FALSE(model->showLoading());
  EXPECT_TRUE(model->noIncoming());
  EXPECT_TRUE(model->noOutgoing());
}

TEST_F(SharesPage, BundlesAcceptAndDeclineWithTheirSnacks) {
  // Builds a bundle of n shares. They all carry the same id, as only their number matters to the
  // title and the item list.
  const auto bundle = [](const char* id, int n) {
    json shares = json::array();
    for (int i = 0; i < n; ++i) shares.push_back({{"id", "x"}, {"kind", "device"}});
    return ShareBundle::fromJson({{"id", id}, {"owner", user("Kim")}, {"shares", shares}});
  };
  start({}, {}, {bundle("b1", 1), bundle("b3", 3)});
  ASSERT_TRUE(model->hasBundles());
  // One and three items cover the singular and the plural. The owner's name sits in a first-strong
  // isolate, U+2068, because a name may run in either direction.
  EXPECT_EQ(model->bundles()->value(0, "title").toString(),
            "\u2068Kim\u2069 shared 1 thing with you");
  EXPECT_EQ(model->bundles()->value(1, "title").toString(),
            "\u2068Kim\u2069 shared 3 things with you");
  EXPECT_EQ(model->bundles()->value(1, "items").value<QList<BundleItem>>().size(), 3);

  mwtest::await(model->acceptTask("b1"));
  EXPECT_EQ(repo->last("acceptBundle")->args, QStringList{"b1"});
  EXPECT_EQ(Feedback::instance()->snackText(), "Accepted — it’s on your mesh now.");
  EXPECT_FALSE(ConfirmProbe::open());  // no question asked
  mwtest::await(model->declineTask("b3"));
  EXPECT_EQ(Feedback::instance()->snackText(), "Declined");

  // From here accepting fails, which must give an error snack and leave the list alone.
  repo->fail("acceptBundle", "network");
  mwtest::await(model->acceptTask("b3"));
  EXPECT_TRUE(Feedback::instance()->snackError());
  // The repository still answers with the two bundles given at the start, so two is the count both
  // before and after the failure.
  EXPECT_EQ(model->bundles()->count(), 2);  // the last data stays
}

TEST_F(SharesPage, StopAndLeaveAskFirstThenRevoke) {
  start({share({{"id", "s1"}, {"recipient", user("B")}, {"status", "active"}})},
        {share({{"id", "i1"},
                {"owner", user("Z")},
                {"status", "active"},
                {"device", {{"id", "d9"}, {"name", "zed-pc"}}}})});
  // The task is not awaited yet: it stops at the confirmation, which lets the test read the
  // question and answer it. Awaiting it before the answer would leave it waiting on the question.
  auto stop = model->revokeTask("s1");
  EXPECT_EQ(ConfirmProbe::title(), "Stop sharing with \u2068B\u2069?");
  EXPECT_EQ(ConfirmProbe::message(), "\u2068B\u2069 loses access to nas right away.");
  EXPECT_EQ(ConfirmProbe::label(), "Stop");
  ConfirmProbe::answer(false);
  mwtest::await(std::move(stop));
  // Declining must end the task without any call to the repository.
  EXPECT_EQ(repo->count("revokeShare"), 0);

  // The same method serves both directions. For an incoming share it words the question as leaving
  // and names the device, not a person.
  auto leave = model->revokeTask("i1");
  EXPECT_EQ(ConfirmProbe::title(), "Leave — zed-pc");
  EXPECT_EQ(ConfirmProbe::message(), "zed-pc");
  EXPECT_EQ(ConfirmProbe::label(), "Leave");
  ConfirmProbe::answer(true);
  mwtest::await(std::move(leave));
  EXPECT_EQ(repo->last("revokeShare")->args, QStringList{"i1"});
  EXPECT_FALSE(model->busy());
}

// Enter on the last bundle's Accept: its section goes with it, and the focus
// goes to the next section's heading, from which Tab reaches that section's
// rows rather than the window's start.
TEST_F(SharesPage, AcceptingTheLastBundleByKeyboardLeavesTheFocusOnTheNextSection) {
  start({}, {share({{"id", "i1"}, {"owner", user("Z")}, {"status", "active"}})},
        {ShareBundle::fromJson({{"id", "b1"},
                                {"owner", user("Kim")},
                                {"shares", {{{"id", "x"}, {"kind", "device"}}}}})});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Shares
    SharesScreen { width: 1280; height: 800; desktop: true }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  // The bundle has to exist and be laid out before its button can take focus.
  ASSERT_TRUE(mwtest::waitFor(
      [&] { return harness().find("bundle_b1") != nullptr && harness().laidOut(); }));
  QQuickWindow* window = harness().window();
  auto* accept =
      qobject_cast<QQuickItem*>(QuickHarness::findIn(harness().find("bundle_b1"), "acceptBundle"));
  ASSERT_NE(accept, nullptr);
  accept->forceActiveFocus(Qt::TabFocusReason);
  // Replaced before the key press, so that the reload following the accept finds no bundles and
  // the row disappears.
  repo->answer("bundles", QList<ShareBundle>{});
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().find("bundle_b1") == nullptr; }));
  // The section itself stays in the tree and is only hidden, so it can still be looked up.
  EXPECT_FALSE(harness().find("waitingSection")->isVisible());
  EXPECT_EQ(window->activeFocusItem(), harness().find("withYouTitle"));
  QTest::keyClick(window, Qt::Key_Tab);
  QQuickItem* focused = window->activeFocusItem();
  QQuickItem* row = harness().find("shareRow_i1");
  ASSERT_NE(row, nullptr);
  // Focus lands on something inside the row, hence the ancestor check instead of comparing with
  // the row itself.
  EXPECT_TRUE(focused != nullptr && row->isAncestorOf(focused));
  // Detaches the page from the fixture's store before teardown starts.
  root->setProperty("store", QVariant());
}

// The desktop page lays the three sections out one under the other, each
// visible with its own rows, and marks only the pending row as pending.
TEST_F(SharesPage, ThePageShowsAllThreeSections) {
  start({share({{"id", "s1"},
                {"device", {{"id", "d2"}, {"name", "lin-desktop"}}},
                {"recipient", user("B")},
                {"status", "pending"}})},
        {share({{"id", "i1"}, {"owner", user("Z")}, {"status", "active"}})},
        {ShareBundle::fromJson({{"id", "b1"},
                                {"owner", user("Kim")},
                                {"shares", {{{"id", "x"}, {"kind", "device"}}}}})});
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Shares
    SharesScreen { width: 1280; height: 800; desktop: true }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  // Looks a name up below a given item, because names such as pendingChip repeat in every row.
  const auto item = [&](QQuickItem* in, const char* name) {
    return qobject_cast<QQuickItem*>(QuickHarness::findIn(in, QString::fromUtf8(name)));
  };
  // Edges are taken in scene coordinates, as items with different parents can't be compared by
  // their own y.
  const auto top = [](QQuickItem* i) { return i->mapToScene(QPointF(0, 0)).y(); };
  const auto bottom = [](QQuickItem* i) { return i->mapToScene(QPointF(0, i->height())).y(); };
  QQuickItem* waiting = harness().find("waitingSection");
  QQuickItem* withYou = harness().find("withYouSection");
  QQuickItem* sharing = harness().find("sharingSection");
  ASSERT_TRUE(waiting && withYou && sharing);
  // Laid out once the sections are stacked below one another.
  ASSERT_TRUE(mwtest::waitFor([&] {
    // The last section's row and a nonzero height of the first are required too: with empty
    // sections of no height the two position checks would already hold.
    return item(sharing, "shareRow_s1") != nullptr && waiting->height() > 0 &&
           top(withYou) >= bottom(waiting) && top(sharing) >= bottom(withYou);
  }));

  struct Row {
    QQuickItem* section;
    const char* name;
  };
  for (const Row& r : {Row{waiting, "bundle_b1"}, Row{withYou, "shareRow_i1"},
                       Row{sharing, "group_B"}, Row{sharing, "shareRow_s1"}}) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(r.section->isVisible());
    EXPECT_GT(r.section->height(), 0);
    QQuickItem* row = item(r.section, r.name);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isVisible());
    EXPECT_GT(row->height(), 0);
    EXPECT_GT(row->width(), 0);
    // Inside its own section, below the section's title.
    EXPECT_GT(top(row), top(r.section));
    // Half a pixel of slack absorbs fractional layout positions.
    EXPECT_LE(bottom(row), bottom(r.section) + 0.5);
  }
  // The empty-state texts must be hidden once their sections have rows.
  EXPECT_FALSE(harness().find("nothingWithYou")->isVisible());
  EXPECT_FALSE(harness().find("notSharing")->isVisible());
  // Every row has the chip; only the pending share shows it.
  QQuickItem* pendingChip = item(item(sharing, "shareRow_s1"), "pendingChip");
  QQuickItem* activeChip = item(item(withYou, "shareRow_i1"), "pendingChip");
  ASSERT_TRUE(pendingChip && activeChip);
  EXPECT_TRUE(pendingChip->isVisible());
  EXPECT_FALSE(activeChip->isVisible());
  // Every title whole, the pending one with its chip right after it.
  EXPECT_TRUE(layoutIsClean());
  QQuickItem* title = item(item(sharing, "shareRow_s1"), "shareTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->property("truncated").toBool());
  // The chip starts 8 pixels after the title's right edge: a title ending at x = 200 puts it at
  // 208, give or take half a pixel.
  EXPECT_NEAR(pendingChip->mapToScene({0, 0}).x(), title->mapToScene({title->width(), 0}).x() + 8,
              0.5);
  root->setProperty("store", QVariant());
}

}  // namespace
