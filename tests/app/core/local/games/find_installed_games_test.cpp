/*
 * Runs the installed-games scan from end to end against launcher data the tests control. The
 * Windows tests pass an in-memory disk and a scripted registry tool through GameScanContext, then
 * compare the merged list and what the fakes recorded: folder listings, the listing thread and the
 * registry calls. The POSIX test keeps the local file system but points the environment at a
 * temporary directory. One test skips the scan and feeds registry text straight to the GOG parser.
 * Fakes must be filled before the scan starts, and their records read after it has returned.
 */
#include "core/local/games/find_installed_games.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <mutex>

#include "core/local/games/game_scan_error.h"
#include "core/local/games/gog_scanner.h"

// Readable failure messages for lists of names.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// Throws when the file can't be opened, so a wrong fixture path ends the test instead of passing
// on as empty text. MW_GAMES_FIXTURES has to expand to a string literal, because "/" is joined to
// it at compile time.
QString fixture(const QString& name) {
  QFile file(QStringLiteral(MW_GAMES_FIXTURES "/") + name);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture");
  return QString::fromUtf8(file.readAll());
}

// A Windows disk: paths compare without letter case; chosen paths fail.
class FakeWindowsFiles : public GameFileSystem {
 public:
  // Keys are lower-cased for lookup, while names_ keeps the spelling for listings. Only the
  // immediate parent becomes a folder: adding D:\SteamLibrary\steamapps\x.acf registers
  // d:\steamlibrary\steamapps but not d:\steamlibrary. Adding a path again replaces its text.
  void addFile(const QString& path, const QString& text) {
    files_[path.toLower()] = text;
    folders_.insert(path.left(path.lastIndexOf(u'\\')).toLower());
    names_[path.toLower()] = path;
  }
  void addFolder(const QString& path) { folders_.insert(path.toLower()); }
  // Applies to this exact path only. Failing a folder makes testing or listing it throw, yet files
  // below it can still be read.
  void fail(const QString& path) { failing_.insert(path.toLower()); }
  // The file still exists and is still listed; only readText throws for it.
  void failReading(const QString& path) { unreadable_.insert(path.toLower()); }

  bool folderExists(const QString& path) const override {
    check(path);
    return folders_.contains(path.toLower());
  }
  bool fileExists(const QString& path) const override {
    check(path);
    return files_.contains(path.toLower());
  }
  // Returns direct children only, and check runs first, so a listing that throws isn't counted.
  QStringList listFiles(const QString& folder) const override {
    check(folder);
    {
      // The scan may call this from a worker thread, so the records are changed under the lock.
      // The getters below read without it and belong after the scan has finished.
      std::lock_guard lock(mutex_);
      ++listings_[folder.toLower()];
      thread_ = QThread::currentThread();
    }
    QStringList out;
    const QString prefix = folder.toLower() + u'\\';
    // QHash has no fixed iteration order, so files come out in an arbitrary order and the scan's
    // result can't depend on it.
    for (auto it = files_.begin(); it != files_.end(); ++it) {
      if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains(u'\\')) {
        // The folder part keeps the caller's spelling and the file name keeps the one given to
        // addFile. That is how a lower-case Steam path from the registry survives into the
        // expected results.
        out << folder + u'\\' + names_.value(it.key()).mid(prefix.size());
      }
    }
    return out;
  }
  // A path that was never added reads as empty text, not as an error.
  QString readText(const QString& path) const override {
    check(path);
    if (unreadable_.contains(path.toLower())) throw GameScanError("unreadable");
    return files_.value(path.toLower());
  }

  int listings(const QString& folder) const { return listings_.value(folder.toLower()); }
  QThread* listingThread() const { return thread_; }

 private:
  void check(const QString& path) const {
    if (failing_.contains(path.toLower())) throw GameScanError("denied");
  }
  QHash<QString, QString> files_;
  QHash<QString, QString> names_;
  QSet<QString> folders_;
  QSet<QString> failing_;
  QSet<QString> unreadable_;
  mutable std::mutex mutex_;
  mutable QHash<QString, int> listings_;
  mutable QThread* thread_ = nullptr;
};

// Stands in for the registry tool: it records each call, then lets the test's function decide the
// result. That function must be set before the first run, since calling an empty std::function
// throws.
class FakeRegistry : public GameProcessRunner {
 public:
  std::function<GameProcessResult(const QStringList&)> answer;
  mutable QList<QStringList> calls;
  mutable QString program;

  GameProcessResult run(const QString& tool, const QStringList& arguments) const override {
    program = tool;
    // Recorded before answering, so a call is still visible when the answer throws.
    calls.append(arguments);
    return answer(arguments);
  }
};

const QString kSteam = QStringLiteral("C:\\Program Files (x86)\\Steam\\steamapps");
const QString kLibrary = QStringLiteral("D:\\SteamLibrary\\steamapps");
// Has to match the ProgramData value in context() plus Epic's own subfolders, or the scan would
// look elsewhere.
const QString kEpic = QStringLiteral("C:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests");

class WindowsGamesTest : public testing::Test {
 public:
  // Fills whichever fakes the members currently point to. It only adds entries, so a test that
  // calls it again has to install new fakes first.
  void SetUp() override {
    files->addFile(kSteam + "\\libraryfolders.vdf", fixture("steam/libraryfolders.vdf"));
    // 228980 here and 1493710 below have manifests but no entry in the expected list, so the scan
    // has to filter what it reads.
    for (const char* id : {"892970", "228980"}) {
      const QString name = QStringLiteral("appmanifest_%1.acf").arg(QLatin1String(id));
      files->addFile(kSteam + u'\\' + name, fixture("steam/" + name));
    }
    for (const char* id : {"105600", "1145360", "1493710"}) {
      const QString name = QStringLiteral("appmanifest_%1.acf").arg(QLatin1String(id));
      files->addFile(kLibrary + u'\\' + name, fixture("steam/" + name));
    }
    // Starts like a manifest but ends in .bak. The name Backup is in no expected list, so a loose
    // file name match would show up.
    files->addFile(kLibrary + "\\appmanifest_1.acf.bak", "\"appid\" \"1\" \"name\" \"Backup\"");
    for (const char* name :
         {"4f7a3c.item", "9b21e0.item", "c0ffee.item", "list.item", "UPPER.ITEM"}) {
      files->addFile(kEpic + u'\\' + QLatin1String(name), fixture("epic/" + QLatin1String(name)));
    }
    // An existing versions folder is all the Minecraft scan needs here; no file is placed in it.
    files->addFolder("C:\\Users\\sam\\AppData\\Roaming\\.minecraft\\versions");

    // Answers the SteamPath query by its argument and everything else with the GOG dump. Steam's
    // path comes in lower case with forward slashes, so the scan has to turn the slashes and still
    // treat the folder as the same one as kSteam.
    registry->answer = [](const QStringList& arguments) -> GameProcessResult {
      if (arguments.contains("SteamPath")) {
        return {0,
                "\r\nHKEY_CURRENT_USER\\Software\\Valve\\Steam\r\n"
                "    SteamPath    REG_SZ    c:/program files (x86)/steam\r\n\r\n"};
      }
      // The registry tool ends its lines with CR LF, so the line feeds of the fixture are widened
      // to match.
      return {0, fixture("gog/registry_dump.txt").replace("\n", "\r\n")};
    };
  }

  // Built anew on each call from the current members, so fakes that are swapped later reach only
  // contexts made afterwards.
  GameScanContext context() const {
    QProcessEnvironment environment;
    environment.insert("ProgramData", "C:\\ProgramData");
    environment.insert("APPDATA", "C:\\Users\\sam\\AppData\\Roaming");
    environment.insert("SystemRoot", "C:\\WINDOWS");
    return {GameScanPlatform::forWindows(), environment, files, registry};
  }

  QStringList names(const QList<InstalledGame>& games) const {
    QStringList out;
    for (const InstalledGame& game : games) out << game.source() + ":" + game.displayName();
    return out;
  }

  std::shared_ptr<FakeWindowsFiles> files = std::make_shared<FakeWindowsFiles>();
  std::shared_ptr<FakeRegistry> registry = std::make_shared<FakeRegistry>();
};

TEST_F(WindowsGamesTest, FourLaunchersMergedDeduplicatedAndSorted) {
  const QList<InstalledGame> games = scanInstalledGames(context());

  // The fourth value is an executable for Epic and GOG but the install folder for Steam; the fifth
  // is the Steam app id. Hades has neither a catalog id nor a path, so both stay unset. Terraria
  // and Valheim are also known to GOG and Epic, and the Steam entry wins.
  const QList<InstalledGame> expected{
      {"Age of Empires III: Definitive Edition", "epic", "aoe2",
       "C:\\Program Files\\Epic Games\\AoE3DE\\AoE3DE_s.exe"},
      {"Hades", "steam", std::nullopt, std::nullopt, "1145360"},
      {"Heroes of Might and Magic 3: Complete", "gog"},
      {"Minecraft: Java Edition", "minecraft", "minecraft-java"},
      {"Stardew Valley", "gog", "stardew-valley",
       "C:\\GOG Games\\Stardew Valley\\Stardew Valley.exe"},
      {"Terraria", "steam", "terraria", "D:\\SteamLibrary\\steamapps\\common\\Terraria", "105600"},
      {"Valheim", "steam", "valheim", "c:\\program files (x86)\\steam\\steamapps\\common\\Valheim",
       "892970"},
  };
  // Comparing the names first also proves equal lengths, which the indexing in the next loop
  // relies on.
  ASSERT_EQ(names(games), names(expected));
  for (qsizetype i = 0; i < games.size(); ++i) EXPECT_EQ(games[i], expected[i]) << i;

  // The Steam folder listed again in another letter case, and the second
  // library listed twice, are each scanned once.
  EXPECT_EQ(files->listings(kSteam), 1);
  EXPECT_EQ(files->listings(kLibrary), 1);
  // The full path is built from SystemRoot in the environment, not looked up by bare name.
  EXPECT_EQ(registry->program, "C:\\WINDOWS\\System32\\reg.exe");
  ASSERT_EQ(registry->calls.size(), 2);
  EXPECT_EQ(registry->calls[0],
            QStringList({"query", "HKCU\\Software\\Valve\\Steam", "/v", "SteamPath"}));
  EXPECT_EQ(registry->calls[1],
            QStringList({"query", "HKLM\\SOFTWARE\\WOW6432Node\\GOG.com\\Games", "/s"}));
}

// An error inside one launcher drops all of that launcher's games, even if only one manifest is
// bad. Games it had been hiding as duplicates then appear under the other launcher.
TEST_F(WindowsGamesTest, AFailingLauncherAddsNothingAndTheOthersStillRun) {
  struct Case {
    const char* label;
    std::function<void(WindowsGamesTest&)> arrange;
    QStringList expected;
  };
  const QStringList all{"epic:Age of Empires III: Definitive Edition",
                        "steam:Hades",
                        "gog:Heroes of Might and Magic 3: Complete",
                        "minecraft:Minecraft: Java Edition",
                        "gog:Stardew Valley",
                        "steam:Terraria",
                        "steam:Valheim"};
  // With Steam gone, the GOG and Epic copies surface in their own spelling, TERRARIA and valheim.
  // This shows that duplicates are matched without letter case.
  const QStringList withoutSteam{"epic:Age of Empires III: Definitive Edition",
                                 "gog:Heroes of Might and Magic 3: Complete",
                                 "minecraft:Minecraft: Java Edition",
                                 "gog:Stardew Valley",
                                 "gog:TERRARIA",
                                 "epic:valheim"};
  // The unreadable library list is the exception to dropping a whole launcher: Valheim, from the
  // main folder, stays, while Hades and Terraria in the second library are lost.
  const Case cases[] = {
      {"unreadable Steam manifest",
       [](WindowsGamesTest& t) { t.files->failReading(kLibrary + "\\appmanifest_1145360.acf"); },
       withoutSteam},
      {"Steam library that cannot be tested", [](WindowsGamesTest& t) { t.files->fail(kLibrary); },
       withoutSteam},
      {"Epic manifest that is not JSON",
       [](WindowsGamesTest& t) { t.files->addFile(kEpic + "\\broken.item", "{\"DisplayName\":"); },
       {"steam:Hades", "gog:Heroes of Might and Magic 3: Complete",
        "minecraft:Minecraft: Java Edition", "gog:Stardew Valley", "steam:Terraria",
        "steam:Valheim"}},
      {"registry tool that cannot start",
       [](WindowsGamesTest& t) {
         // Steam and GOG both depend on the registry tool, so both vanish. Terraria disappears
         // entirely because no other launcher has it.
         t.registry->answer = [](const QStringList&) -> GameProcessResult {
           throw GameScanError("cannot start");
         };
       },
       {"epic:Age of Empires III: Definitive Edition", "minecraft:Minecraft: Java Edition",
        "epic:valheim"}},
      {"registry queries that fail: default Steam folder, no GOG",
       [](WindowsGamesTest& t) {
         // A non-zero exit code is milder than a throw: Steam falls back to its default folder and
         // still finds the second library, while GOG adds nothing.
         t.registry->answer = [](const QStringList&) { return GameProcessResult{1, {}}; };
       },
       {"epic:Age of Empires III: Definitive Edition", "steam:Hades",
        "minecraft:Minecraft: Java Edition", "steam:Terraria", "steam:Valheim"}},
      {"unreadable library list: the Steam folder alone",
       [](WindowsGamesTest& t) { t.files->failReading(kSteam + "\\libraryfolders.vdf"); },
       {"epic:Age of Empires III: Definitive Edition", "gog:Heroes of Might and Magic 3: Complete",
        "minecraft:Minecraft: Java Edition", "gog:Stardew Valley", "gog:TERRARIA",
        "steam:Valheim"}},
      {"nothing changed", [](WindowsGamesTest&) {}, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // New fakes for each case, because failing paths and extra files would otherwise carry over.
    // The order matters: SetUp sets the registry answer, so arrange has to run after it, and
    // context() has to come last.
    files = std::make_shared<FakeWindowsFiles>();
    registry = std::make_shared<FakeRegistry>();
    SetUp();
    c.arrange(*this);
    EXPECT_EQ(names(scanInstalledGames(context())), c.expected);
  }
}

TEST_F(WindowsGamesTest, ScanRunsOnAWorkerThread) {
  QFuture<QList<InstalledGame>> future = findInstalledGames(context());
  // Blocks until the scan ends, so the recorded thread can be read below.
  const QList<InstalledGame> games = future.result();
  EXPECT_EQ(games.size(), 7);
  // Without this check, a scan that listed nothing would leave a null pointer and pass the next
  // comparison.
  ASSERT_NE(files->listingThread(), nullptr);
  EXPECT_NE(files->listingThread(), QThread::currentThread());
}

// A new key line ends the previous entry, so orphan.exe must not reach key 2. The first gameName
// stays, the line without indentation is ignored, and the last entry counts even though no key
// line follows it.
TEST(GogRegistry, ExeOfAKeyWithoutNameIsNotCarriedOn) {
  const QList<InstalledGame> games = parseGogRegistry(
      "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1\n"
      "    exe    REG_SZ    C:\\orphan.exe\n"
      "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games\\2\n"
      "    gameName    REG_SZ    Last One\n"
      "    GAMENAME    REG_SZ    Not This\n"
      "gameName    REG_SZ    Not indented\n");
  ASSERT_EQ(games.size(), 1);
  EXPECT_EQ(games[0], InstalledGame("Last One", "gog"));
}

TEST(PosixGames, SteamAndMinecraftUnderHomeAndNoRegistry) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString home = root.filePath("home");
  const QString steamapps = home + "/.steam/steam/steamapps";
  const QString library = root.filePath("games/steamapps");
  const QString epic = root.filePath("programdata/Epic/EpicGamesLauncher/Data/Manifests");
  for (const QString& folder : {steamapps, library, epic, home + "/.minecraft/versions"}) {
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  // ASSERT_TRUE returns from the lambda only, so a failed write marks the test as failed but
  // doesn't stop it. The file is closed, and so flushed, when the lambda returns.
  const auto write = [](const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  };
  // The list names Steam roots, so the scan adds steamapps to each. Entry 0 is the main folder
  // again and must not produce a second Valheim.
  write(steamapps + "/libraryfolders.vdf",
        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + home +
            "/.steam/steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + root.filePath("games") +
            "\"\n\t}\n}\n");
  write(steamapps + "/appmanifest_892970.acf", fixture("steam/appmanifest_892970.acf"));
  write(library + "/appmanifest_105600.acf", fixture("steam/appmanifest_105600.acf"));
  write(epic + "/4f7a3c.item", fixture("epic/4f7a3c.item"));

  // Holds just these two variables, so the games of the user running the test stay out of the
  // result.
  QProcessEnvironment environment;
  environment.insert("HOME", home);
  environment.insert("ProgramData", root.filePath("programdata"));
  auto registry = std::make_shared<FakeRegistry>();
  // Throwing alone wouldn't prove that the registry is left alone, since a launcher's error is
  // swallowed. The empty call list checked below does.
  registry->answer = [](const QStringList&) -> GameProcessResult {
    throw GameScanError("no registry here");
  };
  // Keeps the local file system and replaces the rest, so real paths and separators are exercised.
  GameScanContext context = GameScanContext::local();
  context.platform = GameScanPlatform::forPosix();
  context.environment = environment;
  context.processes = registry;

  const QList<InstalledGame> games = findInstalledGames(context).result();
  EXPECT_TRUE(registry->calls.isEmpty());
  // The Epic path mixes separators: the install folder comes from the manifest in Windows form,
  // and the executable is joined with a slash.
  const QList<InstalledGame> expected{
      {"Age of Empires III: Definitive Edition", "epic", "aoe2",
       "C:\\Program Files\\Epic Games\\AoE3DE/AoE3DE_s.exe"},
      {"Minecraft: Java Edition", "minecraft", "minecraft-java"},
      {"Terraria", "steam", "terraria", library + "/common/Terraria", "105600"},
      {"Valheim", "steam", "valheim", steamapps + "/common/Valheim", "892970"},
  };
  EXPECT_EQ(games, expected);
}

}  // namespace
