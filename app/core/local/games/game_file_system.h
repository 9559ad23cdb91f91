#pragma once

#include <QString>
#include <QStringList>

// The files the game scanners read. Every method throws GameScanError when it
// cannot answer; a missing path is an answer, not an error.
class GameFileSystem {
 public:
  virtual ~GameFileSystem() = default;

  virtual bool folderExists(const QString& path) const = 0;
  virtual bool fileExists(const QString& path) const = 0;
  // Full paths of the plain files directly inside a folder, in the file
  // system's order.
  virtual QStringList listFiles(const QString& folder) const = 0;
  // The file's text, decoded as UTF-8.
  virtual QString readText(const QString& path) const = 0;
};
