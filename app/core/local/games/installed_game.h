#pragma once

#include <QMetaType>
#include <QString>
#include <optional>
#include <utility>

// A game found on this PC, or a program the user picked by hand.
class InstalledGame {
  Q_GADGET
  Q_PROPERTY(QString displayName READ displayName CONSTANT FINAL)
  Q_PROPERTY(QString source READ source CONSTANT FINAL)
  // Empty when there is none.
  Q_PROPERTY(QString catalogId READ catalogIdText CONSTANT FINAL)
  Q_PROPERTY(QString installLocation READ installLocationText CONSTANT FINAL)
  Q_PROPERTY(QString steamAppId READ steamAppIdText CONSTANT FINAL)

 public:
  InstalledGame() = default;
  InstalledGame(QString displayName, QString source, std::optional<QString> catalogId = {},
                std::optional<QString> installLocation = {}, std::optional<QString> steamAppId = {})
      : displayName_(std::move(displayName)),
        source_(std::move(source)),
        catalogId_(std::move(catalogId)),
        installLocation_(std::move(installLocation)),
        steamAppId_(std::move(steamAppId)) {}

  // As the launcher records it.
  const QString& displayName() const { return displayName_; }
  // "steam", "epic", "gog", "minecraft" or "picked".
  const QString& source() const { return source_; }
  // The matching game of the server's catalogue.
  const std::optional<QString>& catalogId() const { return catalogId_; }
  // The game's folder (Steam) or its program file (Epic, GOG, picked).
  const std::optional<QString>& installLocation() const { return installLocation_; }
  const std::optional<QString>& steamAppId() const { return steamAppId_; }

  bool operator==(const InstalledGame&) const = default;

 private:
  QString catalogIdText() const { return catalogId_.value_or(QString()); }
  QString installLocationText() const { return installLocation_.value_or(QString()); }
  QString steamAppIdText() const { return steamAppId_.value_or(QString()); }

  QString displayName_;
  QString source_;
  std::optional<QString> catalogId_;
  std::optional<QString> installLocation_;
  std::optional<QString> steamAppId_;
};

Q_DECLARE_METATYPE(InstalledGame)
