/*
 * Runs the phone share sheet's model, and the models of its LAN picker and cap dialog, without
 * putting them on a screen. The fixture fills `repo` with answers, open() starts the store and
 * loads the model for d1, and the tests read results from the model's texts, the route stack
 * `routes` and the requests kept in `repo->sent`. Dialogs opened by the model are played by hand:
 * the model pushes a route, the test pops it with the value such a dialog gives back, and the
 * model puts that value in its draft. Answers have to be in place before open(), because loading
 * reads them.
 */
#include "features/share/mobile_share_sheet_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextLayout>

#include "core/navigation/route_stack.h"
#include "core/navigation/route_type.h"
#include "features/share/share_cap_dialog_model.h"
#include "features/share/share_lan_picker_dialog_model.h"
#include "l10n/app_language.h"
#include "l10n/name_isolate.h"
#include "share_fixtures.h"
#include "ui/feedback.h"
#include "ui/format/ltr.h"
#include "visual_words.h"
#include "wait_for.h"

using namespace sharetest;

namespace {

// Bo is the only friend online, so a sheet opened without a friend id is addressed to Bo, although
// Ann comes first in the list. The expected texts below depend on that.
class MobileShareFlow : public ShareFlowTest<MobileShareSheetModel> {
 protected:
  void SetUp() override {
    ShareFlowTest::SetUp();
    repo->answer("friends",
                 QList<Friend>{friendOf("u1", "Ann", false), friendOf("u2", "Bo", true)});
    repo->answer("devices", QList<Device>{device("d1", "box", roles), device("d2", "laptop")});
    repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles), lans));
  }
  // SetUp has already built its answers from these values. A test that changes them must answer
  // "devices" and the detail again, or the model still sees both roles on.
  Roles roles{.subnet = true, .exit = true};
  // The order matters: the sheet names the first chosen device in this order, and the last number
  // of its address returns in the virtual address.
  json lans = json::array({lanJson("192.168.1.10", "nas"), lanJson("192.168.1.20", "printer"),
                           lanJson("192.168.1.30", "tv")});
};

TEST_F(MobileShareFlow, UsesTheCachedDetailAndPrefersTheGivenFriend) {
  startStore();
  mwtest::await(store->loadDetail(q("d1")));
  // Counted after the detail is in the store, so a second fetch by the sheet would show up as a
  // higher number below.
  const int loads = repo->count("device");
  MobileShareSheetModel sheet;
  sheet.setStore(store.get());
  sheet.setDeviceId(q("d1"));
  // Ann is offline, so finding her chosen proves that a given id goes before the choice of an
  // online friend.
  sheet.setFriendId(q("u1"));
  sheet.load();
  ASSERT_TRUE(mwtest::waitFor([&] { return sheet.ready(); }));
  EXPECT_EQ(repo->count("device"), loads);
  ASSERT_EQ(sheet.friendBubbles()->count(), 2);
  EXPECT_TRUE(sheet.friendBubbles()->value(0, "chosen").toBool());
  EXPECT_EQ(sheet.deviceSubtitle(), q("All ports"));
  EXPECT_EQ(sheet.exitSubtitle(), q("Internet only · LAN stays blocked"));
  // Two devices less the shared d1 leave one, hence the singular wording.
  EXPECT_EQ(sheet.invisibleNote(),
            q("Your other device stays invisible to ") + isolateName(q("Ann")) + q("."));
}

TEST_F(MobileShareFlow, TheLanPickerChoosesAndItsSubtitlePreviewsTheFirst) {
  auto& sheet = open();
  EXPECT_EQ(sheet.lanSubtitle(), q("Pick devices on the desktop app"));
  sheet.setLanOn(true);  // nothing chosen yet: the picker opens
  ASSERT_EQ(routes.depth(), 2);
  EXPECT_EQ(routes.top().name, q("ShareLanPicker"));
  EXPECT_EQ(routes.top().arguments.value("deviceId"), q("d1"));
  // An empty list is a result, while the pop() further down carries none. Both leave the LAN part
  // off, since it takes a chosen address to make it effective.
  routes.pop(QStringList{});  // Done with nothing checked
  EXPECT_FALSE(sheet.lanEffective());

  sheet.pickLan();
  routes.pop();  // Cancel
  EXPECT_FALSE(sheet.lanEffective());

  sheet.pickLan();
  // Given in another order than the detail's, so naming nas first shows that the order of picking
  // does not matter.
  routes.pop(QStringList{q("192.168.1.20"), q("192.168.1.30"), q("192.168.1.10")});
  EXPECT_TRUE(sheet.lanEffective());
  // The first in the detail's order, its virtual address, and how many more.
  EXPECT_EQ(sheet.lanSubtitle(),
            mw::ui::ltr(q("nas")) + q(" → ") + mw::ui::ltr(q("10.77.1.10")) + q(" +2"));
  // 1 for the device, 3 for the LAN devices and 1 for the exit make 5.
  EXPECT_EQ(sheet.sendLabel(), q("Send 5 shares to ") + isolateName(q("Bo")));

  sheet.setLanOn(false);
  EXPECT_FALSE(sheet.lanEffective());
  EXPECT_EQ(sheet.draft()->lanIps.size(), 3);  // kept for turning it on again
  // With addresses still chosen the switch takes effect at once, so no picker is pushed and the
  // depth stays 1.
  sheet.setLanOn(true);
  EXPECT_EQ(routes.depth(), 1);
  EXPECT_TRUE(sheet.lanEffective());
}

// Where a piece of a one-line text lands when Qt lays it out as a Text does
// (the direction taken from the text): the x between its first two letters.
double xInside(const QString& text, const QString& piece) {
  const qsizetype at = text.indexOf(piece);
  EXPECT_GE(at, 0) << piece.toStdString();
  QTextLayout layout(text);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // Wide enough to keep the whole text on the one line that is created; a wrapped piece would have
  // no comparable x.
  line.setLineWidth(10000);
  layout.endLayout();
  // Measured one character into the piece because at its edge, where text of two directions can
  // meet, a cursor position may have two places on screen.
  return line.cursorToX(static_cast<int>(at) + 1);
}

// The LAN subtitle reads in the language's direction: in Arabic the name
// stands right of the address and the arrow between them points at it.
TEST_F(MobileShareFlow, TheLanSubtitleArrowPointsFromTheNameToTheAddress) {
  auto& sheet = open();
  sheet.applyLanChoice({q("192.168.1.10"), q("192.168.1.20")});
  for (const char* code : {"en", "ar"}) {
    SCOPED_TRACE(code);
    AppLanguage::instance()->setChosenCode(QString::fromLatin1(code));
    const bool rtl = AppLanguage::instance()->rtl();
    const QString text = sheet.lanSubtitle();
    const QString arrow = rtl ? q("←") : q("→");
    ASSERT_TRUE(text.contains(arrow));
    const double name = xInside(text, q("nas"));
    const double address = xInside(text, q("10.77.1.10"));
    // The space makes the piece two characters long, so the x falls between the arrow and the
    // space after it.
    const double pointer = xInside(text, arrow + q(" "));
    // One check for both languages: the name must be right of the address exactly when the
    // language reads from the right.
    EXPECT_EQ(name > address, rtl);
    EXPECT_GT(pointer, std::min(name, address));
    EXPECT_LT(pointer, std::max(name, address));
  }
}

TEST_F(MobileShareFlow, TheCapDialogTurnsTheCapOffAndOnAgain) {
  auto& sheet = open();
  EXPECT_EQ(sheet.capValue(), mw::ui::ltr(q("10 GB")) + q(" / month"));
  sheet.pickCap();
  ASSERT_EQ(routes.depth(), 2);
  EXPECT_EQ(routes.top().name, q("ShareCapDialog"));
  // 0 is the dialog's value for no cap. It only switches the cap off: the draft keeps its 10 GB,
  // as the check on capGb shows.
  routes.pop(0);
  EXPECT_EQ(sheet.capValue(), q("no cap"));
  EXPECT_EQ(sheet.draft()->capGb, 10);
  sheet.pickCap();
  routes.pop(25);
  EXPECT_EQ(sheet.capValue(), mw::ui::ltr(q("25 GB")) + q(" / month"));
  sheet.send();
  ASSERT_TRUE(mwtest::waitFor([&] { return !sheet.busy(); }));
  ASSERT_EQ(repo->sent.size(), 1);
  // The exit is the last item of a request, and std::get throws if it is not. The cap counts in
  // decimal units: 25 GB is 25 × 1,000,000,000 bytes.
  EXPECT_EQ(std::get<ExitShareItem>(repo->sent[0].items.last()).dataCapBytes, 25'000'000'000);
}

// The cap box and the cap dialog's rows as they stand on screen, left to
// right: Arabic reads from the right, so the amount with its unit comes first
// there and the word for a month after it.
TEST_F(MobileShareFlow, TheCapLabelReadsAmountThenMonthInBothLanguages) {
  const struct {
    const char* language;
    int gb;
    // Screen order, not reading order. In the Arabic row for 10 the month word is listed first
    // because it stands leftmost, while 10 and GB keep their own left-to-right order.
    QStringList seen;
  } cases[] = {
      {"en", 10, {"10", "GB", "/", "month"}},
      {"ar", 10, {"شهرياً", "/", "10", "GB"}},
      {"ar", 0, {"حد", "بلا"}},
  };
  for (const auto& c : cases) {
    AppLanguage::instance()->setChosenCode(QString::fromLatin1(c.language));
    EXPECT_EQ(mwtest::visualWords(capChoiceLabel(c.gb)), c.seen) << c.language << " " << c.gb;
  }
}

TEST_F(MobileShareFlow, NothingChosenCountsZeroAndIsRefused) {
  auto& sheet = open();
  QSignalSpy done(&sheet, &MobileShareSheetModel::closeRequested);
  sheet.setIncludeDevice(false);
  sheet.setIncludeExit(false);
  EXPECT_EQ(sheet.sendLabel(), q("Send 0 shares to ") + isolateName(q("Bo")));
  sheet.send();  // refused before anything is sent
  EXPECT_EQ(Feedback::instance()->snackText(), q("Pick at least one thing to share."));
  EXPECT_TRUE(repo->sent.isEmpty());
  // A refused send must leave the sheet open, so that the choice can be corrected.
  EXPECT_EQ(done.size(), 0);

  sheet.setIncludeDevice(true);
  sheet.send();
  // Closing marks a send that went through, so the request and the message are read only after it.
  ASSERT_TRUE(mwtest::waitForEq([&] { return done.size(); }, 1));
  ASSERT_EQ(repo->sent.size(), 1);
  EXPECT_EQ(Feedback::instance()->snackText(),
            q("Sent to ") + isolateName(q("Bo")) + q(" — they’ll get a notification to accept."));
}

TEST_F(MobileShareFlow, RolesOffDisableTheirRowsAndStrangersGetNothing) {
  roles = {.subnet = false, .exit = false};
  // d1 is the only device here, which is why the note below counts 0 others.
  repo->answer("devices", QList<Device>{device("d1", "box", roles)});
  repo->answerDevice("d1", detailOf(deviceJson("d1", "box", roles), lans));
  // An id that is not among the friends is kept and not replaced by the online friend. With no
  // name to show, the texts use an ellipsis.
  auto& sheet = open(q("stranger"));
  EXPECT_EQ(sheet.lanSubtitle(),
            q("Turn on the subnet router role to share devices on this network."));
  EXPECT_EQ(sheet.exitSubtitle(), q("Turn on the exit node role first."));
  sheet.setLanOn(true);
  sheet.pickCap();
  // Neither call opened a dialog: the picker needs the subnet role and the cap needs the exit.
  EXPECT_EQ(routes.depth(), 1);
  EXPECT_FALSE(sheet.lanEffective());
  EXPECT_EQ(sheet.invisibleNote(), q("Your other 0 devices stay invisible to ") +
                                       isolateName(QString(QChar(0x2026))) + q("."));
  EXPECT_FALSE(sheet.canSend());
  sheet.send();  // refused before anything is sent
  EXPECT_TRUE(repo->sent.isEmpty());
  EXPECT_EQ(Feedback::instance()->snackText(),
            q("Add a friend first — you can only share with friends."));
}

TEST_F(MobileShareFlow, InviteOpensTheAddFriendDialog) {
  auto& sheet = open();
  sheet.invite();
  ASSERT_EQ(routes.depth(), 2);
  EXPECT_EQ(routes.top().name, q("AddFriendDialog"));
}

TEST_F(MobileShareFlow, TheLanPickerListsTheDevicesLanAndChecks) {
  startStore();
  // The picker lists what the store already holds, so the detail has to be loaded first.
  mwtest::await(store->loadDetail(q("d1")));
  ShareLanPickerDialogModel lan;
  lan.setStore(store.get());
  lan.setDeviceId(q("d1"));
  lan.setInitial({q("192.168.1.20")});
  lan.setInitial({});  // only the first choice counts
  // Starting from .20, the first toggle adds .10 and the second takes .20 away, which leaves .10
  // alone.
  lan.toggle(q("192.168.1.10"));
  lan.toggle(q("192.168.1.20"));
  EXPECT_EQ(lan.selectedIps(), QStringList{q("192.168.1.10")});
  const KeyedListModel& rows = *lan.rows();
  ASSERT_EQ(rows.count(), 3);
  EXPECT_EQ(rows.keyAt(0), q("192.168.1.10"));
  EXPECT_EQ(rows.value(0, "name"), q("nas"));
  EXPECT_TRUE(rows.value(0, "ticked").toBool());
  EXPECT_FALSE(rows.value(1, "ticked").toBool());

  lan.setDeviceId(q("d2"));  // a device without a loaded detail lists nothing
  EXPECT_EQ(rows.count(), 0);
}

TEST(SharePickers, CapChoices) {
  ShareCapDialogModel caps;
  caps.setCapGb(25);
  const KeyedListModel& choices = *caps.choices();
  auto selectedValue = [&] {
    for (int i = 0; i < choices.count(); ++i)
      if (choices.value(i, "selected").toBool()) return choices.value(i, "value").toInt();
    // 0 is a real choice, no cap, so -1 stands for nothing selected.
    return -1;
  };
  EXPECT_EQ(choices.count(), 5);
  EXPECT_EQ(selectedValue(), 25);
  caps.setCapOn(false);
  EXPECT_EQ(selectedValue(), 0);
  // Rows are keyed by their value as text, so "0" finds the row for no cap.
  EXPECT_EQ(choices.value(choices.indexOf("0"), "label").toString(), q("no cap"));
}

}  // namespace
