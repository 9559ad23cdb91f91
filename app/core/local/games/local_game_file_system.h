/*
 * Declares the stateless, disk-backed file system that GameScanContext::local() hands to the
 * scanners through the GameFileSystem interface.
 */
#pragma once

#include "core/local/games/game_file_system.h"

// GameFileSystem over this machine's disks.
class LocalGameFileSystem final : public GameFileSystem {
 public:
  bool folderExists(const QString& path) const override;
  bool fileExists(const QString& path) const override;
  QStringList listFiles(const QString& folder) const override;
  QString readText(const QString& path) const override;
};
