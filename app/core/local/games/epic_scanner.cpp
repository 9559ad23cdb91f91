/*
 * Turns the launcher's .item manifests, one JSON object per file, into installed games. A file
 * that is not JSON ends the scan with an exception and discards the games gathered so far, while
 * valid JSON lacking a usable name is merely skipped.
 */
#include "core/local/games/epic_scanner.h"

#include <nlohmann/json.hpp>

#include "core/local/games/catalog_id_for_name.h"
#include "core/local/games/game_scan_error.h"

namespace {

QString text(const nlohmann::json& value) {
  return QString::fromStdString(value.get<std::string>());
}

}  // namespace

QList<InstalledGame> scanEpicGames(const GameScanContext& context) {
  const QString folder = context.epicManifestFolder();
  // A missing folder counts as no games rather than an error.
  if (!context.files->folderExists(folder)) return {};
  QList<InstalledGame> games;
  for (const QString& path : context.files->listFiles(folder)) {
    if (!path.endsWith(u".item")) continue;
    nlohmann::json item;
    try {
      item = nlohmann::json::parse(context.files->readText(path).toStdString());
    } catch (const nlohmann::json::exception& e) {
      // Rethrown with the path, because the parser's own message does not say which file was at
      // fault.
      throw GameScanError(path.toStdString() + " is not JSON: " + e.what());
    }
    if (!item.is_object()) continue;
    const auto name = item.find("DisplayName");
    if (name == item.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      continue;
    }
    std::optional<QString> location;
    const auto install = item.find("InstallLocation");
    if (install != item.end() && install->is_string()) {
      location = text(*install);
      const auto exe = item.find("LaunchExecutable");
      // Without an executable the location stays the bare folder; with folder "D:/G", separator
      // "/" and "bin/g.exe" it becomes "D:/G/bin/g.exe".
      if (exe != item.end() && exe->is_string() && !exe->get_ref<const std::string&>().empty()) {
        *location += context.platform.separator() + text(*exe);
      }
    }
    const QString displayName = text(*name);
    games.append(InstalledGame(displayName, QStringLiteral("epic"), catalogIdForName(displayName),
                               location));
  }
  return games;
}
