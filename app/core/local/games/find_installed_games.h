#pragma once

#include <QFuture>
#include <QList>

#include "core/local/games/game_scan_context.h"
#include "core/local/games/installed_game.h"

// This PC's games from Steam, Epic, GOG and Minecraft, in that order of
// precedence: a name seen before (in any letter case) is dropped. Sorted by
// lower-cased name. Never fails: a launcher whose records cannot be read adds
// nothing. Blocks while it reads files and runs the registry tool.
QList<InstalledGame> scanInstalledGames(const GameScanContext& context);

// The same scan on a worker thread, so the UI thread never waits on a disk or
// a child process.
QFuture<QList<InstalledGame>> findInstalledGames(
    GameScanContext context = GameScanContext::local());
