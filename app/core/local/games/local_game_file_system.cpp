/*
 * Answers the scanners' file questions through Qt, keeping no state between calls. The existence
 * tests report a missing path as false, while listing and reading turn a failure into a
 * GameScanError that names the path.
 */
#include "core/local/games/local_game_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/local/games/game_scan_error.h"

bool LocalGameFileSystem::folderExists(const QString& path) const {
  return QFileInfo(path).isDir();
}

bool LocalGameFileSystem::fileExists(const QString& path) const {
  return QFileInfo(path).isFile();
}

QStringList LocalGameFileSystem::listFiles(const QString& folder) const {
  QDir dir(folder);
  // entryInfoList() gives an empty list for an unreadable folder, so the failure has to be caught
  // before it.
  if (!dir.isReadable()) {
    throw GameScanError("cannot list " + QDir::toNativeSeparators(folder).toStdString());
  }
  QStringList paths;
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
  for (const QFileInfo& entry : entries) paths << QDir::toNativeSeparators(entry.filePath());
  return paths;
}

QString LocalGameFileSystem::readText(const QString& path) const {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw GameScanError("cannot read " + path.toStdString() + ": " +
                        file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  // readAll() can return partial data after an error, so only the error state tells.
  if (file.error() != QFileDevice::NoError) {
    throw GameScanError("cannot read " + path.toStdString() + ": " +
                        file.errorString().toStdString());
  }
  QStringDecoder decoder(QStringConverter::Utf8);
  // Decoding runs on the conversion to QString, so hasError() is meaningful only after this line.
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) throw GameScanError(path.toStdString() + " is not UTF-8 text");
  return text;
}
