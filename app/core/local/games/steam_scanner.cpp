/*
 * Finds the Steam folder, widens it to the list of library folders, and turns each app manifest in
 * them into a game unless it is a tool. Both the library list and the manifests go through
 * quotedPairs(), which flattens them to key and value pairs. An unreadable library list only
 * narrows the scan to the main folder, while an unreadable manifest ends the whole scan with
 * GameScanError.
 */
#include "core/local/games/steam_scanner.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/local/games/catalog_id_for_name.h"
#include "core/local/games/game_scan_error.h"

namespace {

// Matches by app id, so the result does not depend on the name in the manifest; two of the ids
// lead to the same "aoe2" entry.
std::optional<QString> catalogIdForAppId(const QString& appId) {
  static const std::pair<const char16_t*, const char*> kLinked[] = {
      {u"892970", "valheim"}, {u"105600", "terraria"}, {u"813780", "aoe2"},
      {u"221380", "aoe2"},    {u"427520", "factorio"}, {u"413150", "stardew-valley"},
  };
  for (const auto& [id, catalogId] : kLinked) {
    if (appId == QStringView(id)) return QString::fromLatin1(catalogId);
  }
  return std::nullopt;
}

bool isTool(const QString& appId, const QString& name) {
  static const QSet<QString> kTools = {
      QStringLiteral("228980"),  QStringLiteral("1070560"), QStringLiteral("1391110"),
      QStringLiteral("1628350"), QStringLiteral("1493710"), QStringLiteral("1826330"),
      QStringLiteral("2180100"),
  };
  // The name tests catch tools whose id is not in the set: "Proton Experimental" is left out
  // whatever its id.
  return kTools.contains(appId) || name.startsWith(u"Steamworks") ||
         name.contains(u"Redistributable") || name.startsWith(u"Proton") ||
         name.startsWith(u"Steam Linux Runtime");
}

// Steam's text files, read only as far as their quoted "key" "value" pairs.
QList<std::pair<QString, QString>> quotedPairs(const QString& text) {
  // Only white space may stand between the two strings, so a section name followed by a brace is
  // not taken for a key. Nesting is lost, and backslash escapes stay as written.
  static const QRegularExpression kPair(QStringLiteral("\"([^\"]*)\"\\s+\"([^\"]+)\""));
  QList<std::pair<QString, QString>> pairs;
  for (const QRegularExpressionMatch& m : kPair.globalMatch(text)) {
    pairs.append({m.captured(1), m.captured(2)});
  }
  return pairs;
}

QString steamFolder(const GameScanContext& context) {
  if (context.platform.hasRegistry()) {
    const GameProcessResult reg = context.processes->run(
        context.registryTool(),
        {QStringLiteral("query"), QStringLiteral("HKCU\\Software\\Valve\\Steam"),
         QStringLiteral("/v"), QStringLiteral("SteamPath")});
    if (reg.exitCode == 0) {
      static const QRegularExpression kValue(QStringLiteral("SteamPath\\s+REG_\\w+\\s+(.*)"));
      const QRegularExpressionMatch m = kValue.match(reg.standardOutput);
      // trimmed() also removes a carriage return left at the end of the line.
      const QString folder = m.hasMatch() ? m.captured(1).trimmed() : QString();
      // Brings c:/games/steam to c:\games\steam, so that it joins and compares like the other
      // library paths.
      if (!folder.isEmpty()) return QString(folder).replace(u'/', context.platform.separator());
    }
  }
  return context.defaultSteamFolder();
}

// Gives a form for comparing only, not for opening: on Windows "D:\Games\" and "d:\games" share
// one key. The size test in the loop keeps a lone separator, the POSIX root, from becoming empty.
QString pathKey(const GameScanContext& context, QString path) {
  while (path.size() > 1 && path.endsWith(context.platform.separator())) path.chop(1);
  return context.platform.caseInsensitivePaths() ? path.toLower() : path;
}

QStringList libraryFolders(const GameScanContext& context, const QString& steam) {
  QStringList folders{steam};
  // Seeded with the main folder, so a list that names it again does not get its games reported
  // twice.
  QSet<QString> seen{pathKey(context, steam)};
  const QString vdf = context.join(context.join(steam, QStringLiteral("steamapps")),
                                   QStringLiteral("libraryfolders.vdf"));
  if (!context.files->fileExists(vdf)) return folders;
  QString text;
  try {
    text = context.files->readText(vdf);
  } catch (const GameScanError&) {
    // The main library can still be scanned without the list of the others.
    return folders;
  }
  for (const auto& [key, value] : quotedPairs(text)) {
    if (key != u"path") continue;
    // The file writes each backslash doubled: D:\\Games stands for D:\Games.
    const QString folder = QString(value).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    if (seen.contains(pathKey(context, folder))) continue;
    seen.insert(pathKey(context, folder));
    folders.append(folder);
  }
  return folders;
}

}  // namespace

QList<InstalledGame> scanSteamGames(const GameScanContext& context) {
  // Anchored only at the end because listFiles() returns full paths.
  static const QRegularExpression kManifest(QStringLiteral("appmanifest_\\d+\\.acf$"));
  static const QRegularExpression kDigits(QStringLiteral("^\\d+$"));

  const QString steam = steamFolder(context);
  if (steam.isEmpty()) return {};
  QList<InstalledGame> games;
  for (const QString& library : libraryFolders(context, steam)) {
    const QString steamapps = context.join(library, QStringLiteral("steamapps"));
    // A listed library may be absent, for instance on an unplugged drive, and
    // LocalGameFileSystem::listFiles() would throw for it.
    if (!context.files->folderExists(steamapps)) continue;
    for (const QString& manifest : context.files->listFiles(steamapps)) {
      if (!kManifest.match(manifest).hasMatch()) continue;
      std::optional<QString> appId, name, installDir;
      for (const auto& [key, value] : quotedPairs(context.files->readText(manifest))) {
        // The first match of each key wins, since the flattened pairs may repeat a key from a
        // nested section.
        if (!appId && key == u"appid" && kDigits.match(value).hasMatch()) appId = value;
        if (!name && key == u"name") name = value;
        if (!installDir && key == u"installdir") installDir = value;
      }
      // The id and name are required; a missing installdir only leaves the location unset.
      if (!appId || !name || isTool(*appId, *name)) continue;
      std::optional<QString> catalogId = catalogIdForAppId(*appId);
      if (!catalogId) catalogId = catalogIdForName(*name);
      std::optional<QString> location;
      if (installDir) {
        // Library D:\Games with installdir Valheim gives D:\Games\steamapps\common\Valheim.
        location = context.join(context.join(steamapps, QStringLiteral("common")), *installDir);
      }
      games.append(InstalledGame(*name, QStringLiteral("steam"), catalogId, location, appId));
    }
  }
  return games;
}
