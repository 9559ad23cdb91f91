/*
 * Runs the launcher scanners in turn and merges their results into one sorted list without
 * repeated names. Each scanner goes through guarded, so an exception costs that launcher's games
 * and leaves the others. findInstalledGames runs the same work on a pool thread.
 */
#include "core/local/games/find_installed_games.h"

#include <QLoggingCategory>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>

#include "core/local/games/epic_scanner.h"
#include "core/local/games/gog_scanner.h"
#include "core/local/games/minecraft_scanner.h"
#include "core/local/games/steam_scanner.h"

namespace {

Q_LOGGING_CATEGORY(lcGames, "marrowin.games")

using Scanner = QList<InstalledGame> (*)(const GameScanContext&);

QList<InstalledGame> guarded(const char* launcher, Scanner scan, const GameScanContext& context) {
  try {
    return scan(context);
  } catch (const std::exception& e) {
    qCInfo(lcGames) << launcher << "games skipped:" << e.what();
  } catch (...) {
    qCInfo(lcGames) << launcher << "games skipped";
  }
  return {};
}

}  // namespace

QList<InstalledGame> scanInstalledGames(const GameScanContext& context) {
  const std::pair<const char*, Scanner> scanners[] = {
      {"steam", scanSteamGames},
      {"epic", scanEpicGames},
      {"gog", scanGogGames},
      {"minecraft", scanMinecraftGames},
  };
  QList<InstalledGame> games;
  QSet<QString> seen;
  // The array order decides which entry survives: if Steam and GOG both list "Terraria", the Steam
  // one is kept.
  for (const auto& [launcher, scan] : scanners) {
    for (InstalledGame& game : guarded(launcher, scan, context)) {
      // Computed before the game is moved into the list below.
      const QString key = game.displayName().toLower();
      if (seen.contains(key)) continue;
      seen.insert(key);
      games.append(std::move(game));
    }
  }
  // No two names are equal in lower case by now, so the order does not depend on the scanners.
  std::stable_sort(games.begin(), games.end(), [](const InstalledGame& a, const InstalledGame& b) {
    return a.displayName().toLower() < b.displayName().toLower();
  });
  return games;
}

QFuture<QList<InstalledGame>> findInstalledGames(GameScanContext context) {
  // The lambda owns its context, so the caller's may be gone before the scan runs.
  return QtConcurrent::run([context = std::move(context)] { return scanInstalledGames(context); });
}
