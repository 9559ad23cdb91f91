/*
 * Reports one fixed Minecraft entry, without an install location, when the versions folder exists;
 * what the folder holds is not read.
 */
#include "core/local/games/minecraft_scanner.h"

QList<InstalledGame> scanMinecraftGames(const GameScanContext& context) {
  const QString versions = context.minecraftVersionsFolder();
  if (versions.isEmpty() || !context.files->folderExists(versions)) return {};
  return {InstalledGame(QStringLiteral("Minecraft: Java Edition"), QStringLiteral("minecraft"),
                        QStringLiteral("minecraft-java"))};
}
