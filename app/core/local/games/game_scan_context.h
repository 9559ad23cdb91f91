#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <memory>

#include "core/local/games/game_file_system.h"
#include "core/local/games/game_process_runner.h"

// Where the launchers keep their records on one kind of system.
struct GameScanPlatform {
  bool windows = false;

  QChar separator() const { return windows ? u'\\' : u'/'; }
  // Windows paths compare without regard to letter case.
  bool caseInsensitivePaths() const { return windows; }
  // Only Windows has a registry; elsewhere its sources answer nothing.
  bool hasRegistry() const { return windows; }

  static GameScanPlatform forWindows();
  static GameScanPlatform forPosix();
  // The platform this build runs on.
  static GameScanPlatform current();
};

// Everything a scan reads from outside, so tests can hand in fakes.
struct GameScanContext {
  GameScanPlatform platform;
  QProcessEnvironment environment;
  std::shared_ptr<const GameFileSystem> files;
  std::shared_ptr<const GameProcessRunner> processes;

  // This machine: its disks, QProcess and the process environment.
  static GameScanContext local();

  QString join(const QString& folder, const QString& name) const;
  // The registry tool, at its absolute path so no other "reg" is picked up.
  QString registryTool() const;
  // The Steam folder when the registry does not name one.
  QString defaultSteamFolder() const;
  QString epicManifestFolder() const;
  // The folder whose presence means Minecraft Java Edition is installed;
  // empty when it cannot be located.
  QString minecraftVersionsFolder() const;
};
