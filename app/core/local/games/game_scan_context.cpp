/*
 * Supplies the platform choice, the real-machine dependencies and the launcher paths that the
 * scanners ask for. Paths are built from the context's own platform and environment, so a
 * forWindows() context yields backslash paths on a POSIX build too; only current() looks at the
 * build target. The path helpers just compose strings and leave it to the caller to test whether
 * the result exists.
 */
#include "core/local/games/game_scan_context.h"

#include "core/local/games/local_game_file_system.h"
#include "core/local/games/local_game_process_runner.h"

GameScanPlatform GameScanPlatform::forWindows() {
  return {.windows = true};
}

GameScanPlatform GameScanPlatform::forPosix() {
  return {.windows = false};
}

GameScanPlatform GameScanPlatform::current() {
#ifdef Q_OS_WIN
  return forWindows();
#else
  return forPosix();
#endif
}

GameScanContext GameScanContext::local() {
  return {GameScanPlatform::current(), QProcessEnvironment::systemEnvironment(),
          std::make_shared<LocalGameFileSystem>(), std::make_shared<LocalGameProcessRunner>()};
}

QString GameScanContext::join(const QString& folder, const QString& name) const {
  // A folder that already ends in the separator gets no second one: "C:\" and "Games" give
  // "C:\Games".
  if (folder.endsWith(platform.separator())) return folder + name;
  return folder + platform.separator() + name;
}

QString GameScanContext::registryTool() const {
  const QString root =
      environment.value(QStringLiteral("SystemRoot"), QStringLiteral("C:\\Windows"));
  return join(join(root, QStringLiteral("System32")), QStringLiteral("reg.exe"));
}

QString GameScanContext::defaultSteamFolder() const {
  if (platform.windows) return QStringLiteral("C:\\Program Files (x86)\\Steam");
  const QString home = environment.value(QStringLiteral("HOME"));
  // Without HOME the answer is empty, which scanSteamGames() takes as nothing to scan; joining
  // onto an empty home would point at "/.steam/steam".
  return home.isEmpty() ? QString()
                        : join(join(home, QStringLiteral(".steam")), QStringLiteral("steam"));
}

QString GameScanContext::epicManifestFolder() const {
  const bool windows = platform.windows;
  QString folder = environment.value(QStringLiteral("ProgramData"));
  if (folder.isEmpty())
    folder = windows ? QStringLiteral("C:\\ProgramData") : QStringLiteral("/var/lib");
  // With the Windows fallback this ends as C:\ProgramData\Epic\EpicGamesLauncher\Data\Manifests.
  for (const char* part : {"Epic", "EpicGamesLauncher", "Data", "Manifests"}) {
    folder = join(folder, QString::fromLatin1(part));
  }
  return folder;
}

QString GameScanContext::minecraftVersionsFolder() const {
  const QString base =
      environment.value(platform.windows ? QStringLiteral("APPDATA") : QStringLiteral("HOME"));
  if (base.isEmpty()) return QString();
  return join(join(base, QStringLiteral(".minecraft")), QStringLiteral("versions"));
}
