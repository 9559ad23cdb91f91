#pragma once

#include <QList>

#include "core/local/games/game_scan_context.h"
#include "core/local/games/installed_game.h"

// Games of every Steam library, tools left out. Throws GameScanError when a
// manifest cannot be read or a library folder cannot be tested.
QList<InstalledGame> scanSteamGames(const GameScanContext& context);
