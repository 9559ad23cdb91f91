/*
 * Checks what the tray shows for a given daemon status: the status line, the list of entries and
 * the map sent to the host. These are plain functions of a language and an optional status, so no
 * daemon, channel or window is needed. Tests build a status, change single fields and compare the
 * result. The map carries the same entries as the list, with the labels made ready for a menu.
 */
#include <gtest/gtest.h>

#include "core/desktop/tray_controller.h"
#include "core/desktop/tray_menu.h"
#include "core/models/shown_text.h"
#include "l10n/app_localizations.h"

namespace {

// U+2066 and U+2069 open and close a left-to-right isolate. They keep a name or an address in its
// own order inside a right-to-left line.
const QString kLri = QString(QChar(0x2066));
const QString kPdi = QString(QChar(0x2069));

const AppLocalizations& en() {
  return lookupAppLocalizations(QStringLiteral("en"));
}
const AppLocalizations& ar() {
  return lookupAppLocalizations(QStringLiteral("ar"));
}

// A status whose user is the owner, so commands are enabled by default. Without a device id the PC
// counts as not registered, and the menu offers set-up in place of the commands.
DaemonStatus status(const QString& state, bool withDevice = true) {
  DaemonStatus s;
  s.state = state;
  if (withDevice) s.deviceId = QStringLiteral("dev-1");
  s.server = QStringLiteral("https://mesh.test");
  s.youAreOwner = true;
  s.owner = QStringLiteral("PC\\alice");
  return s;
}

// Writes a separator as "-", so one comparison covers the entries, their order and the places of
// the lines.
QStringList ids(const std::vector<TrayItem>& items) {
  QStringList out;
  for (const TrayItem& i : items) out << (i.separator ? QStringLiteral("-") : i.id);
  return out;
}

// Returns a reference into `items`. With a temporary list it is valid just to the end of the full
// expression, so such callers read a field at once. A missing id throws, which fails the test with
// the id in its message.
const TrayItem& entry(const std::vector<TrayItem>& items, const QString& id) {
  for (const TrayItem& i : items) {
    if (i.id == id) return i;
  }
  throw std::logic_error("no entry " + id.toStdString());
}

}  // namespace

TEST(TrayStatusLine, OneLinePerState) {
  struct Case {
    std::optional<DaemonStatus> status;
    QString english;
  };
  // A status with an empty state reads the same as no status at all.
  DaemonStatus noState = status(QString());
  DaemonStatus connected = status(QStringLiteral("connected"));
  connected.deviceName = QStringLiteral("desk");
  connected.meshIp = QStringLiteral("100.64.0.7");
  const Case cases[] = {
      {std::nullopt, "Background service is off"},
      {noState, "Background service is off"},
      {status("needs_login", false), "This PC isn’t connected"},
      {status("stopped"), "Disconnected"},
      {status("waiting_for_owner"), "Waiting for your Windows sign-in"},
      {status("pending_approval"), "Waiting for admin approval"},
      {connected, "Connected · " + kLri + "desk" + kPdi + " · " + kLri + "100.64.0.7" + kPdi},
      // Missing name and address leave empty places, with no isolate marks.
      {status("connected"), "Connected ·  · "},
      {status("error"), "Can’t reach the server"},
      {status("running"), "Connecting…"},
      {status("starting"), "Connecting…"},
  };
  for (const Case& c : cases) {
    // The state is added to a failure's message, as the line number is the same for every row of
    // the table.
    EXPECT_EQ(trayStatusLine(en(), c.status), c.english)
        << (c.status ? c.status->state.toStdString() : "none");
  }
  EXPECT_EQ(trayStatusLine(ar(), std::nullopt), QStringLiteral("الخدمة الخلفية متوقفة"));
  // The words change with the language, but the isolates around name and address stay the same.
  EXPECT_EQ(trayStatusLine(ar(), connected),
            "متصل · " + kLri + "desk" + kPdi + " · " + kLri + "100.64.0.7" + kPdi);
}

TEST(BuildTrayMenu, NoDaemonOffersSetUpOpenAndQuit) {
  const auto items = buildTrayMenu(en(), std::nullopt);
  EXPECT_EQ(ids(items), (QStringList{"status", "-", "setup", "-", "open", "quit"}));
  EXPECT_EQ(entry(items, "status").label, QStringLiteral("Background service is off"));
  EXPECT_FALSE(entry(items, "status").enabled);
  EXPECT_EQ(entry(items, "setup").label, QStringLiteral("Set up this PC…"));
  EXPECT_TRUE(entry(items, "setup").enabled);
  EXPECT_EQ(entry(items, "open").label, QStringLiteral("Open Marrowin"));
  EXPECT_EQ(entry(items, "quit").label, QStringLiteral("Quit Marrowin (disconnect)"));
  // Compares the whole item, not just its separator flag.
  EXPECT_EQ(items[1], TrayItem::line());
  // Not registered: a state but no device id.
  EXPECT_EQ(ids(buildTrayMenu(en(), status("connected", false)))[2], QStringLiteral("setup"));
}

TEST(BuildTrayMenu, CommandsFollowTheStateAndWhoMayControl) {
  // A user who is neither owner nor admin still sees the commands, but disabled; the tick on
  // "unattended" goes on showing the daemon's setting.
  DaemonStatus others = status(QStringLiteral("connected"));
  others.youAreOwner = false;
  others.youAreAdmin = false;
  others.unattended = true;
  auto items = buildTrayMenu(en(), others);
  EXPECT_EQ(ids(items),
            (QStringList{"status", "-", "disconnect", "unattended", "-", "open", "quit"}));
  EXPECT_FALSE(entry(items, "disconnect").enabled);
  EXPECT_FALSE(entry(items, "unattended").enabled);
  EXPECT_TRUE(entry(items, "unattended").checked);
  EXPECT_EQ(entry(items, "unattended").label,
            QStringLiteral("Stay connected before Windows sign-in"));

  // Being admin is enough, without being the owner.
  others.youAreAdmin = true;
  EXPECT_TRUE(entry(buildTrayMenu(en(), others), "disconnect").enabled);
  DaemonStatus ownerless = status(QStringLiteral("pending_approval"));
  ownerless.youAreOwner = false;
  // With no owner recorded, a user who isn't marked as the owner may still give commands.
  ownerless.owner.reset();
  EXPECT_TRUE(entry(buildTrayMenu(en(), ownerless), "disconnect").enabled);

  items = buildTrayMenu(en(), status(QStringLiteral("stopped")));
  // A stopped daemon offers "connect" where a connected one has "disconnect"; the rest of the list
  // keeps its places.
  EXPECT_EQ(ids(items), (QStringList{"status", "-", "connect", "unattended", "-", "open", "quit"}));
  EXPECT_EQ(entry(items, "connect").label, QStringLiteral("Connect"));
  EXPECT_TRUE(entry(items, "connect").enabled);
  EXPECT_FALSE(entry(items, "unattended").checked);
  // A switch while off as well; the commands are no switches.
  EXPECT_TRUE(entry(items, "unattended").checkable);
  EXPECT_FALSE(entry(items, "connect").checkable);
}

TEST(BuildTrayMenu, ArabicLabels) {
  const auto items = buildTrayMenu(ar(), status(QStringLiteral("stopped")));
  // The same ids lead to the translated labels, so code that handles a choice doesn't depend on
  // the language.
  EXPECT_EQ(entry(items, "status").label, QStringLiteral("قُطع الاتصال"));
  EXPECT_EQ(entry(items, "connect").label, QStringLiteral("اتصال"));
  EXPECT_EQ(entry(items, "open").label, QStringLiteral("فتح Marrowin"));
}

TEST(TrayUpdate, AmpersandsAreDoubledInLabelsButNotInTheTooltip) {
  DaemonStatus s = status(QStringLiteral("connected"));
  s.deviceName = QStringLiteral("R&D box");
  s.meshIp = QStringLiteral("100.64.0.9");
  s.online = true;
  const QVariantMap update = TrayController::updateArgument(QStringLiteral("en"), s);
  const QString line =
      "Connected · " + kLri + "R&D box" + kPdi + " · " + kLri + "100.64.0.9" + kPdi;
  EXPECT_EQ(update["tooltip"].toString(), "Marrowin · " + line);
  EXPECT_TRUE(update["connected"].toBool());
  EXPECT_FALSE(update["rtl"].toBool());
  const QVariantList items = update["items"].toList();
  // The status, a line, "disconnect", "unattended", a line, "open" and "quit".
  ASSERT_EQ(items.size(), 7);
  const QVariantMap first = items[0].toMap();
  // A menu takes a single "&" as the mark of a shortcut key, so "R&D box" must be sent as "R&&D
  // box" in the label. The tooltip above keeps the single one.
  EXPECT_EQ(first["label"].toString(), QString(line).replace("&", "&&"));
  EXPECT_EQ(first["id"].toString(), QStringLiteral("status"));
  // Comparing with QVariant(false) also catches a missing key: that would give an invalid
  // QVariant, which toBool() would quietly turn into false.
  EXPECT_EQ(first["enabled"], QVariant(false));
  EXPECT_EQ(first["checked"], QVariant(false));
  EXPECT_EQ(first["checkable"], QVariant(false));
  EXPECT_EQ(first["separator"], QVariant(false));
  EXPECT_EQ(items[1].toMap()["separator"], QVariant(true));
  EXPECT_EQ(items[1].toMap()["label"].toString(), QString());
}

// A daemon's name and address of a megabyte, wrapped in a right-to-left
// override, reach the tooltip and the menu cut and without the control.
TEST(TrayUpdate, HugeDaemonTextsAreCutAndWithoutDirectionControls) {
  const QString rlo(QChar(0x202E));
  DaemonStatus s = status(QStringLiteral("connected"));
  // 1 << 20 is 1,048,576 characters, far more than a menu could show.
  s.deviceName = rlo + "exe.gpj" + QString(1 << 20, QLatin1Char('n'));
  s.meshIp = rlo + QString(1 << 20, QLatin1Char('9'));
  const QVariantMap update = TrayController::updateArgument(QStringLiteral("en"), s);
  const QString label = update["items"].toList()[0].toMap()["label"].toString();
  for (const QString& text : {update["tooltip"].toString(), label}) {
    // The name and the address may each take up to the limit; the extra 100 leave room for the
    // words, dots and isolate marks around them.
    EXPECT_LT(text.size(), 2 * kShownTextLimit + 100);
    EXPECT_FALSE(text.contains(rlo));
    // The cut keeps the start of the name, and the text follows the isolate mark directly, with
    // the override gone from between them.
    EXPECT_TRUE(text.contains("Connected · " + kLri + "exe.gpj"));
  }
}

TEST(TrayUpdate, NoStatusIsNotConnectedAndArabicIsRightToLeft) {
  const QVariantMap update = TrayController::updateArgument(QStringLiteral("ar"), std::nullopt);
  EXPECT_EQ(update["tooltip"].toString(), QStringLiteral("Marrowin · الخدمة الخلفية متوقفة"));
  EXPECT_FALSE(update["connected"].toBool());
  EXPECT_TRUE(update["rtl"].toBool());
  // Index 2 follows the status and the line, and without a status it holds the set-up entry.
  EXPECT_EQ(update["items"].toList()[2].toMap()["label"].toString(),
            QStringLiteral("إعداد هذا الكمبيوتر…"));
}
