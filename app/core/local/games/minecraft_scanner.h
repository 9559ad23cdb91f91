#pragma once

#include <QList>

#include "core/local/games/game_scan_context.h"
#include "core/local/games/installed_game.h"

// Minecraft Java Edition when its versions folder exists.
QList<InstalledGame> scanMinecraftGames(const GameScanContext& context);
