#pragma once

#include <QList>

#include "core/local/games/game_scan_context.h"
#include "core/local/games/installed_game.h"

// Games of the Epic Games launcher's manifests. Throws GameScanError when a
// manifest cannot be read or is not JSON.
QList<InstalledGame> scanEpicGames(const GameScanContext& context);
