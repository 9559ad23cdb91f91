/*
 * Checks DNS settings at three depths: the text helpers in mw::dns, the models driven directly,
 * and the real views worked by mouse and keyboard in a window. Each fixture test scripts the fake
 * repository through start(), which opens the page's store and model only after the answers are in
 * place. Later answers and failures go to the same repository, and the tests read requests back
 * from its counters, last arguments and last DNS config. The chosen language, Navigator and
 * Feedback are process-wide, so tests that switch language reset it before they end.
 */
#include "features/dns/dns_screen_model.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/navigation/navigator.h"
#include "fake_shell.h"
#include "features/dns/dns_rules.h"
#include "features/dns/edit_dns_dialog_model.h"
#include "l10n/app_language.h"
#include "qt_test_support.h"
#include "records/device_json.h"
#include "records/friend_json.h"
#include "records/user_json.h"
#include "state/fake_pruvel_repository.h"
#include "store_page_test.h"
#include "ui/feedback.h"
#include "visual_words.h"
#include "wait_for.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

TEST(DnsRules, TypedListsSplitOnRunsOfCommasAndBlanks) {
  const QStringList two{"1.1.1.1", "8.8.8.8"};
  // The last text has leading, repeated, mixed and trailing separators; a whole run counts as one
  // split, so none of them leaves an empty entry.
  for (const char* text :
       {"1.1.1.1,8.8.8.8", "1.1.1.1 8.8.8.8", "1.1.1.1\n8.8.8.8", " 1.1.1.1 ,, ,\t8.8.8.8 , "})
    EXPECT_EQ(mw::dns::splitValues(QString::fromUtf8(text)), two) << text;
  EXPECT_EQ(mw::dns::splitValues("1.1.1.1,, 8.8.8.8\n9.9.9.9"),
            (QStringList{"1.1.1.1", "8.8.8.8", "9.9.9.9"}));
  // Text made only of separators gives an empty list, not a list of empty strings. The edit dialog
  // relies on this to clear a setting.
  EXPECT_EQ(mw::dns::splitValues(" , ,, "), QStringList());
  EXPECT_EQ(mw::dns::splitValues("b a b"), (QStringList{"b", "a", "b"}));  // as typed
}

TEST(DnsRules, HintsChipsAndSplitTexts) {
  const AppLocalizations& l10n = AppLanguage::texts();
  const auto dev = [](const char* id, const char* fqdn) {
    return Device::fromJson(DeviceJson{}.id(id).fqdn(fqdn));
  };
  // The second argument is the id of the device to leave out: "me" is skipped although it comes
  // first, so the hint names the other device.
  EXPECT_EQ(mw::dns::hintName({dev("me", "me.pruvel"), dev("n", "nas.pruvel")}, QString("me")),
            "nas.pruvel");
  // With only the own device in the list there is no other name to show, and the hint falls back
  // to an example host.
  EXPECT_EQ(mw::dns::hintName({dev("me", "me.pruvel")}, QString("me")), "home-server.pruvel");
  // A device without a full name gives an empty hint rather than the example host.
  EXPECT_EQ(mw::dns::hintName({dev("x", "")}, std::nullopt), "");
  // U+2066 opens a left-to-right isolate and U+2069 closes it, so the sign stays ahead of the
  // value inside right-to-left text. The removal sign is U+2212, the true minus, not an ASCII
  // hyphen.
  EXPECT_EQ(mw::dns::diffChip(l10n, "on", true), "\u2066+ on\u2069");
  EXPECT_EQ(mw::dns::diffChip(l10n, "1.1.1.1", false), "\u2066\u2212 1.1.1.1\u2069");
  EXPECT_EQ(mw::dns::splitText(SplitDns("corp", {"10.0.0.53", "10.0.0.54"})),
            "corp → 10.0.0.53, 10.0.0.54");
  // A domain without servers keeps its arrow and the blank after it.
  EXPECT_EQ(mw::dns::splitText(SplitDns("corp", {})), "corp → ");
  // The language belongs to the whole process. The texts are fetched again after the switch, and
  // the reset at the end keeps Arabic out of later tests.
  AppLanguage::instance()->setChosenCode("ar");
  EXPECT_EQ(mw::dns::diffChip(AppLanguage::texts(), "off", false), "\u2066\u2212 معطّل\u2069");
  // Only the whole words "on" and "off" are translated. "offline" begins with "off" but must pass
  // through as typed.
  EXPECT_EQ(mw::dns::diffChip(AppLanguage::texts(), "offline", false),
            "\u2066\u2212 offline\u2069");
  AppLanguage::instance()->reset();
}

// A diff chip as it stands on screen: left to right in both languages, its
// sign before the value, whatever the value's own letters.
TEST(DnsRules, DiffChipsReadLeftToRightWithTheSignFirst) {
  // Each case holds a raw value, the side of the diff it is on (`after` true gives a plus, false a
  // minus) and the words expected from left to right on screen.
  const struct {
    const char* language;
    const char* value;
    bool after;
    QStringList seen;
  } cases[] = {
      {"en", "home.arpa", false, {"\u2212", "home.arpa"}},
      {"ar", "home.arpa", false, {"\u2212", "home.arpa"}},
      {"ar", "1.1.1.1", false, {"\u2212", "1.1.1.1"}},
      {"ar", "mira.lan", true, {"+", "mira.lan"}},
      {"ar", "on", false, {"\u2212", "مفعّل"}},
      {"ar", "off", true, {"+", "معطّل"}},
  };
  for (const auto& c : cases) {
    AppLanguage::instance()->setChosenCode(QString::fromLatin1(c.language));
    const QString chip =
        mw::dns::diffChip(AppLanguage::texts(), QString::fromUtf8(c.value), c.after);
    // The words are compared in visual order. Comparing the string itself would not show a sign
    // that the bidirectional layout had moved to the other end.
    EXPECT_EQ(mwtest::visualWords(chip), c.seen) << c.language << " " << c.value;
  }
  AppLanguage::instance()->reset();
}

// Fixture for the page's model and views. `store`, `model` and `repo` come from the base; tests
// call start() first, since it opens them with the scripted data.
class DnsPage : public StorePageTest<DnsScreenModel> {
 protected:
  void SetUp() override {
    StorePageTest::SetUp();
    // The page's route host attaches its own stack over this one.
  }
  void TearDown() override { StorePageTest::TearDown(); }
  // A null `dns` makes the settings request fail with "network"; other values become its answer.
  // Suggestions and friends are answered in both cases, so a failed load differs only in the
  // settings.
  void start(json dns, QList<DnsSuggestion> suggestions = {}, QList<Friend> friends = {}) {
    if (!dns.is_null())
      repo->answer("dns", DnsState::fromJson(dns));
    else
      repo->fail("dns", "network");
    repo->answer("dnsSuggestions", std::move(suggestions));
    repo->answer("friends", std::move(friends));
    open();
  }

  // Needs a DNS config to have been sent already, as lastDnsConfig is dereferenced unchecked. The
  // trip through text gives plain json to compare with literals.
  json sent() const { return json::parse(repo->lastDnsConfig->toJson().dump()); }
  // 1 is the page alone and 2 the page with a dialog on it; 0 means that no stack is attached.
  int depth() const {
    return Navigator::instance()->stack() ? Navigator::instance()->stack()->depth() : 0;
  }

  // The desktop page beside a stand-in sidebar, over the app's route host.
  QQuickItem* loadInHost() {
    // The sidebar and page widths, 240 and 1040, fill the 1280 px host. The sidebar counts its
    // clicks, which lets a test tell whether one got through a dialog's barrier.
    QQuickItem* root = load(R"(
      import QtQuick
      import Marrowin.Features.Common
      import Marrowin.Navigation
      import Marrowin.Features.Dns
      RouteHost {
          width: 1280; height: 800
          home: Component {
              Row {
                  Rectangle {
                      objectName: "sideBar"
                      property int taps: 0
                      width: 240; height: 800
                      MouseArea { anchors.fill: parent; onClicked: parent.taps++ }
                  }
                  DnsScreen { objectName: "dnsPage"; width: 1040; height: 800; desktop: true }
              }
          }
      }
    )");
    if (root == nullptr) return nullptr;
    QQuickItem* page = harness().find("dnsPage");
    // The store can't be named in the QML text, so the page gets it after loading. The fixture
    // keeps ownership; tests using this host clear the property at their end.
    if (page) page->setProperty("store", QVariant::fromValue(store.get()));
    return root;
  }
  // The dialog `view` opened as a dialog route whose barrier covers the
  // whole window, the sidebar included.
  ::testing::AssertionResult shownAsDialog(const char* route, const char* view) {
    // A dialog closed before has gone with the deferred deletes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Being found is not enough: the geometry checks below need a finished layout too.
    if (!mwtest::waitFor([&] { return harness().find(view) != nullptr && harness().laidOut(); }))
      return ::testing::AssertionFailure() << view << " did not open";
    auto* frame = harness().find(QStringLiteral("route_") + route);
    if (frame == nullptr) return ::testing::AssertionFailure() << "no route " << route;
    if (frame->property("kind").toInt() != int(Routes::Kind::Dialog))
      return ::testing::AssertionFailure() << route << " is not a dialog";
    auto* barrier = frame->findChild<QQuickItem*>("routeBarrier");
    QQuickItem* side = harness().find("sideBar");
    // Scene coordinates make items at different nesting levels comparable.
    const auto rect = [](QQuickItem* i) {
      return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    };
    // The barrier must match the window exactly, and must also contain the sidebar, which lies
    // outside the page that opened the dialog.
    if (!barrier || !barrier->isVisible() ||
        rect(barrier) != QRectF(QPointF(0, 0), harness().window()->size()) ||
        !rect(barrier).contains(rect(side)))
      return ::testing::AssertionFailure() << "the barrier does not cover the window";
    return ::testing::AssertionSuccess();
  }
  // Focus and text belong to the editor inside the field, which the field exposes as `input`.
  // Gives null when the field is not found.
  QQuickItem* inputOf(const char* field) {
    QQuickItem* f = harness().find(field);
    return f ? f->property("input").value<QQuickItem*>() : nullptr;
  }

  // Gives the tests that load no QML a stack to push routes on, so depth() can show whether a
  // dialog was opened.
  NavigatorStack routes;
};

// Every list holds one entry, so a save that drops a setting shows up. Tests that need a variant
// change a copy.
const json kConfig = {{"config",
                       {{"magic_dns", true},
                        {"nameservers", {"1.1.1.1"}},
                        {"search_domains", {"corp.example"}},
                        {"split", {{{"domain", "lab"}, {"nameservers", {"10.0.0.53"}}}}}}},
                      {"backup_available", false}};

TEST_F(DnsPage, WithoutSettingsOnlyTheSpinnerAndNoActions) {
  start(nullptr);
  EXPECT_FALSE(model->hasDns());
  model->edit();
  mwtest::await(model->shareTask());
  EXPECT_EQ(depth(), 1);  // no dialog opened
  // With no settings loaded there is no switch value to invert, so no request may go out.
  mwtest::await(model->toggleTask());
  EXPECT_EQ(repo->count("setDns"), 0);
}

TEST_F(DnsPage, TheCardShowsTheSettings) {
  start(kConfig);
  EXPECT_TRUE(model->magicDns());
  EXPECT_EQ(model->nameservers(), QStringList{"1.1.1.1"});
  EXPECT_EQ(model->splitDns(), QStringList{"lab → 10.0.0.53"});
  // The device name sits in a left-to-right isolate of its own within the sentence.
  EXPECT_EQ(model->meshHint(), "Reach devices by name — \u2066home-server.pruvel\u2069");
  EXPECT_FALSE(model->backupAvailable());
  // start() answered with no friends, so there is nobody to share with.
  EXPECT_FALSE(model->canShare());
}

TEST_F(DnsPage, ARefreshThatChangedNothingTellsThePageNothing) {
  // The suggestion's diffs are values of its row: equal ones move nothing.
  start(kConfig,
        {DnsSuggestion::fromJson(
            {{"id", "q1"},
             {"diff",
              {{{"field", "nameservers"}, {"before", {"1.1.1.1"}}, {"after", {"9.9.9.9"}}}}}})});
  // The spies are attached after start(), so signals from the first load are not counted.
  QSignalSpy changed(model.get(), &DnsScreenModel::changed);
  QSignalSpy rows(model->suggestions(), &QAbstractItemModel::dataChanged);
  mwtest::await(store->refresh());
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(rows.count(), 0);

  // A real change must still get through; without this half, a model that never signals would
  // pass. The number of signals is left open.
  json off = kConfig;
  off["config"]["magic_dns"] = false;
  repo->answer("dns", DnsState::fromJson(off));
  mwtest::await(store->refresh());
  EXPECT_GE(changed.count(), 1);
  EXPECT_FALSE(model->magicDns());
}

TEST_F(DnsPage, TheSwitchSendsTheOppositeAndKeepsTheRest) {
  start(kConfig);
  mwtest::await(model->toggleTask());
  // The request carries the whole config, not just the changed switch, so settings missing from it
  // would be lost.
  const json c = sent();
  EXPECT_EQ(c["magic_dns"], false);
  EXPECT_EQ(c["nameservers"], json({"1.1.1.1"}));
  EXPECT_EQ(c["split"][0]["domain"], "lab");
}

TEST_F(DnsPage, EditSavesTheTypedListsAndKeepsTheRest) {
  start(kConfig);
  model->edit();
  ASSERT_EQ(depth(), 2);
  EXPECT_EQ(Navigator::instance()->stack()->top().name, "EditDnsDialog");

  // No view is loaded here for the pushed route, so the dialog's model is made by hand on the same
  // store.
  EditDnsDialogModel form;
  form.setStore(store.get());
  EXPECT_EQ(form.nameservers(), "1.1.1.1");
  EXPECT_EQ(form.searchDomains(), "corp.example");
  // The doubled comma and the line break each count as one split, giving the three servers
  // expected below; " , " in the next field gives none.
  form.setNameservers("1.1.1.1,, 8.8.8.8\n9.9.9.9");
  form.setSearchDomains(" , ");
  // A refresh while the dialog is open keeps what was typed.
  mwtest::await(store->refresh());
  EXPECT_EQ(form.searchDomains(), " , ");
  // The model only asks to be closed; one request must follow a successful save.
  QSignalSpy closed(&form, &EditDnsDialogModel::closeRequested);
  mwtest::await(form.saveTask());
  const json c = sent();
  EXPECT_EQ(c["nameservers"], json({"1.1.1.1", "8.8.8.8", "9.9.9.9"}));
  EXPECT_EQ(c["search_domains"], json::array());  // blanks clear the setting
  EXPECT_EQ(c["magic_dns"], true);
  EXPECT_EQ(c["split"].size(), 1u);
  EXPECT_EQ(closed.size(), 1);
  form.setStore(nullptr);
}

// Through the real views: Edit opens a dialog over the whole window with
// the first field taking the typing; a refused save keeps the dialog, the
// typed lists and the server's sentence; the next save closes it; Escape
// closes it with nothing sent.
TEST_F(DnsPage, TheEditDialogIsModalAndAFailedSaveKeepsWhatWasTyped) {
  start(kConfig);
  ASSERT_NE(loadInHost(), nullptr);
  // The button must be visible and laid out before its centre is used as the click's target.
  ASSERT_TRUE(mwtest::waitFor([&] {
    QQuickItem* edit = harness().find("editDns");
    return edit && edit->isVisible() && harness().laidOut();
  }));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                    harness().centreOf(harness().find("editDns")));
  ASSERT_TRUE(shownAsDialog("EditDnsDialog", "editDnsDialog"));
  harness().find("editDnsDialog")->setProperty("store", QVariant::fromValue(store.get()));
  QQuickItem* input = inputOf("nameserversField");
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->hasActiveFocus());
  EXPECT_EQ(input->property("text").toString(), "1.1.1.1");
  QTest::keyClick(harness().window(), Qt::Key_End);
  for (char c : std::string(", 9.9.9.9")) QTest::keyClick(harness().window(), c);

  repo->failWith("setDns", ApiException(QStringLiteral("invalid"), QStringLiteral("Bad address.")));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                    harness().centreOf(harness().find("saveEdit")));
  // A click returns no task to await, so the request count shows that the save was sent; the
  // refusal is waited for separately through the error text.
  ASSERT_TRUE(mwtest::waitForEq([&] { return repo->count("setDns"); }, 1));
  QQuickItem* error = harness().find("editDnsError");
  ASSERT_NE(error, nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] { return error->isVisible(); }));
  EXPECT_EQ(error->property("text").toString(), "Bad address.");
  EXPECT_EQ(depth(), 2);
  EXPECT_EQ(inputOf("nameserversField")->property("text").toString(), "1.1.1.1, 9.9.9.9");
  EXPECT_EQ(inputOf("searchDomainsField")->property("text").toString(), "corp.example");

  // Enter in a field saves, as in every dialog.
  repo->succeed("setDns");
  QTest::keyClick(harness().window(), Qt::Key_Return);
  ASSERT_TRUE(mwtest::waitForEq([&] { return depth(); }, 1));
  // Two requests in total: the refused one and the accepted one.
  EXPECT_EQ(repo->count("setDns"), 2);
  EXPECT_EQ(sent()["nameservers"], json({"1.1.1.1", "9.9.9.9"}));

  QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                    harness().centreOf(harness().find("editDns")));
  ASSERT_TRUE(shownAsDialog("EditDnsDialog", "editDnsDialog"));
  // Typing first makes the form differ from the stored settings, so Escape is tested on unsaved
  // changes.
  QTest::keyClick(harness().window(), 'x');
  QTest::keyClick(harness().window(), Qt::Key_Escape);
  EXPECT_EQ(depth(), 1);
  EXPECT_EQ(repo->count("setDns"), 2);
  harness().find("dnsPage")->setProperty("store", QVariant());
}

TEST_F(DnsPage, SuggestionsShowTheirDiffAndApplyOffersRestore) {
  // Differs from the starting config only in having a backup, which is what makes restoring
  // available.
  json applied = kConfig;
  applied["backup_available"] = true;
  // One diff replaces a value, "on" by "off"; the other adds a server where there was none.
  start(kConfig,
        {DnsSuggestion::fromJson(
            {{"id", "g1"},
             {"from", {{"id", "u1"}, {"username", "ann"}}},
             {"diff",
              {{{"field", "magic_dns"}, {"before", {"on"}}, {"after", {"off"}}},
               {{"field", "nameservers"}, {"before", json::array()}, {"after", {"9.9.9.9"}}}}}})});
  ASSERT_EQ(model->suggestions()->count(), 1);
  // U+2068 isolates the name by its own first strong letter, so a right-to-left name cannot
  // reorder the sentence around it.
  EXPECT_EQ(model->suggestions()->value(0, "title").toString(),
            "\u2068ann\u2069 suggested DNS settings");
  const auto diffs = model->suggestions()
                         ->value(model->suggestions()->indexOf("g1"), "diffs")
                         .value<QList<DnsSuggestionDiff>>();
  ASSERT_EQ(diffs.size(), 2);
  EXPECT_EQ(diffs[0].label, "Mesh DNS");
  EXPECT_EQ(diffs[0].before, QStringList{"\u2066\u2212 on\u2069"});
  EXPECT_EQ(diffs[0].after, QStringList{"\u2066+ off\u2069"});
  // An empty side gives no chips at all, not a lone minus sign.
  EXPECT_EQ(diffs[1].before, QStringList());
  EXPECT_EQ(diffs[1].after, QStringList{"\u2066+ 9.9.9.9\u2069"});

  // Both the reply to applying and later reads of the settings report the backup; otherwise a
  // refresh would bring back the starting config without one.
  repo->answer("applyDnsSuggestion", DnsState::fromJson(applied));
  repo->answer("dns", DnsState::fromJson(applied));
  mwtest::await(model->applyTask("g1"));
  EXPECT_EQ(Feedback::instance()->snackText(),
            "Applied — you can restore your old settings in one tap.");
  EXPECT_TRUE(model->backupAvailable());
  mwtest::await(model->restoreTask());
  EXPECT_EQ(repo->count("restoreDns"), 1);
  EXPECT_EQ(Feedback::instance()->snackText(), "Previous DNS settings restored.");
  mwtest::await(model->dismissTask("g1"));
  EXPECT_EQ(repo->last("dismissDnsSuggestion")->args, QStringList{"g1"});
}

TEST_F(DnsPage, ShareGoesToThePickedFriendOnly) {
  start(kConfig, {},
        {Friend::fromJson(FriendJson{}.user(UserJson{}.id("u1").username("ann")).online(true))});
  ASSERT_TRUE(model->canShare());
  // An id that matches no friend must send nothing.
  mwtest::await(model->sendTo("nobody"));
  EXPECT_EQ(repo->count("shareDns"), 0);
  mwtest::await(model->sendTo("u1"));
  EXPECT_EQ(repo->last("shareDns")->args, QStringList{"u1"});
  EXPECT_EQ(Feedback::instance()->snackText(), "Sent to \u2068ann\u2069");

  // The failed change shows as an error message, while the model goes on showing the setting from
  // before the attempt.
  repo->fail("setDns", "forbidden");
  mwtest::await(model->toggleTask());
  EXPECT_TRUE(Feedback::instance()->snackError());
  EXPECT_TRUE(model->magicDns());  // the switch stays where it was
}

// "Share my DNS" opens the picker over the whole window with the first
// friend focused; Escape closes it with nothing sent, and a picked friend
// gets the settings.
TEST_F(DnsPage, ThePickerIsModalAndSendsToThePickedFriend) {
  // Two friends tell the focused first row from the one picked later. The picked one is offline,
  // which must not prevent sending.
  start(kConfig, {},
        {Friend::fromJson(FriendJson{}.user(UserJson{}.id("u1").username("ann")).online(true)),
         Friend::fromJson(FriendJson{}.user(UserJson{}.id("u2").username("bo")).online(false))});
  ASSERT_NE(loadInHost(), nullptr);
  ASSERT_TRUE(mwtest::waitFor([&] {
    QQuickItem* share = harness().find("shareDns");
    return share && share->isVisible() && share->isEnabled() && harness().laidOut();
  }));
  // Flushing deferred deletes first keeps find() from returning a picker closed earlier. A missing
  // picker is passed over here, as shownAsDialog() reports it afterwards.
  const auto openPicker = [&] {
    QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                      harness().centreOf(harness().find("shareDns")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (QQuickItem* picker = harness().find("dnsFriendPicker"))
      picker->setProperty("store", QVariant::fromValue(store.get()));
  };
  openPicker();
  ASSERT_TRUE(shownAsDialog("DnsFriendPicker", "dnsFriendPicker"));
  // The picker gets its store only after it was created, so its rows are waited for.
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().find("pickFriend_u2") != nullptr; }));
  QQuickItem* first = harness().find("pickFriend_u1");
  ASSERT_NE(first, nullptr);
  // Keyboard focus goes to the pressable item inside the row, not to the row itself.
  auto* pressable = first->findChild<QQuickItem*>("rowPressable");
  ASSERT_NE(pressable, nullptr);
  EXPECT_TRUE(pressable->hasActiveFocus());

  // A click where the sidebar is lands on the barrier, which closes the dialog.
  QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                    harness().centreOf(harness().find("sideBar")));
  EXPECT_EQ(harness().find("sideBar")->property("taps").toInt(), 0);
  ASSERT_TRUE(mwtest::waitForEq([&] { return depth(); }, 1));

  openPicker();
  ASSERT_TRUE(shownAsDialog("DnsFriendPicker", "dnsFriendPicker"));
  QTest::keyClick(harness().window(), Qt::Key_Escape);
  EXPECT_EQ(depth(), 1);
  // Work still queued runs first, so a send posted while closing would be counted.
  mwtest::drainQueued();
  EXPECT_EQ(repo->count("shareDns"), 0);

  openPicker();
  ASSERT_TRUE(shownAsDialog("DnsFriendPicker", "dnsFriendPicker"));
  ASSERT_TRUE(mwtest::waitFor([&] { return harness().find("pickFriend_u2") != nullptr; }));
  QTest::mouseClick(harness().window(), Qt::LeftButton, {},
                    harness().centreOf(harness().find("pickFriend_u2")));
  ASSERT_TRUE(mwtest::waitFor([&] { return repo->last("shareDns") != nullptr; }));
  EXPECT_EQ(repo->last("shareDns")->args, QStringList{"u2"});
  EXPECT_EQ(depth(), 1);
  harness().find("dnsPage")->setProperty("store", QVariant());
}

// Both parts of the desktop page stand side by side, top-aligned and sharing
// the spare width 1 : 1.2, when their minimums fit; one under the other at
// the full width when they do not.
TEST_F(DnsPage, ThePageLaysOutBothParts) {
  start(kConfig);
  QQuickItem* root = load(R"(
    import QtQuick
    import Marrowin.Features.Dns
    DnsScreen { width: 1280; height: 800; desktop: true }
  )");
  ASSERT_NE(root, nullptr);
  root->setProperty("store", QVariant::fromValue(store.get()));
  QQuickItem* config = harness().find("dnsConfigCard");
  QQuickItem* suggestions = harness().find("dnsSuggestions");
  ASSERT_TRUE(config && suggestions);
  const auto rect = [](QQuickItem* i) {
    return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
  };
  // Waits for both parts to have a height and to stand side by side, so that positions from an
  // unfinished layout are not measured.
  ASSERT_TRUE(mwtest::waitFor([&] {
    return config->isVisible() && rect(config).height() > 0 && rect(suggestions).height() > 0 &&
           rect(suggestions).left() > rect(config).left();
  }));
  EXPECT_TRUE(suggestions->isVisible());
  EXPECT_TRUE(harness().find("noSuggestions")->isVisible());
  EXPECT_FALSE(harness().find("restoreDns")->isVisible());  // no backup
  // With no friends to share with, "Share my DNS" is shown disabled.
  EXPECT_DOUBLE_EQ(harness().find("shareDns")->opacity(), 0.45);
  // The edit button is the control: full opacity here shows that the dimming belongs to sharing
  // alone.
  EXPECT_DOUBLE_EQ(harness().find("editDns")->opacity(), 1);

  // 1280 less the page's 32 px sides: 1216, of which 396 are spare.
  QRectF c = rect(config), s = rect(suggestions);
  EXPECT_NEAR(c.top(), s.top(), 0.5);
  EXPECT_NEAR(s.left() - c.right(), 20, 0.5);
  // The spare 396 px split as 1 : 1.2 is 180 and 216, so the parts are 560 and 636 wide; with the
  // 20 px gap they fill 1216.
  EXPECT_NEAR(c.width(), 380 + 396 / 2.2, 0.5);
  EXPECT_NEAR(s.width(), 420 + 396 * 1.2 / 2.2, 0.5);
  EXPECT_NEAR(c.left(), 32, 0.5);

  // 800 px leaves 736, less than 380 + 20 + 420: the suggestions go below.
  harness().window()->resize(800, 800);
  // The root's width is a fixed number in the QML above, so it is changed along with the window.
  root->setWidth(800);
  ASSERT_TRUE(mwtest::waitFor([&] { return rect(suggestions).top() > rect(config).bottom(); }));
  // The rectangles are copies taken before the resize and must be measured again.
  c = rect(config);
  s = rect(suggestions);
  EXPECT_NEAR(s.top() - c.bottom(), 20, 0.5);
  EXPECT_NEAR(c.left(), 32, 0.5);
  EXPECT_NEAR(s.left(), 32, 0.5);
  EXPECT_NEAR(c.width(), 736, 0.5);
  EXPECT_NEAR(s.width(), 736, 0.5);
  root->setProperty("store", QVariant());
}

}  // namespace
