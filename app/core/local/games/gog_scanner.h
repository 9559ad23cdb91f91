#pragma once

#include <QList>

#include "core/local/games/game_scan_context.h"
#include "core/local/games/installed_game.h"

// Games GOG recorded in the registry (none without one). Throws GameScanError
// when the registry tool cannot be run.
QList<InstalledGame> scanGogGames(const GameScanContext& context);

// The games of a "reg query /s" listing of GOG's keys.
QList<InstalledGame> parseGogRegistry(const QString& output);
