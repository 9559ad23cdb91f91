/*
 * Groups several shares under one id, owner and pair of times. The record is filled by fromJson
 * and only read afterwards.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/share.h"
#include "core/models/user_summary.h"

// Shares offered together; the recipient accepts or declines them as a whole.
class ShareBundle {
 public:
  ShareBundle() = default;
  static ShareBundle fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const UserSummary& owner() const { return owner_; }
  const QList<Share>& shares() const { return shares_; }
  const std::optional<QDateTime>& createdAt() const { return createdAt_; }
  // The end of the bundle itself; each share has its own expiresAt(), and nothing here brings the
  // two in line.
  const std::optional<QDateTime>& expiresAt() const { return expiresAt_; }

 private:
  QString id_;
  UserSummary owner_;
  QList<Share> shares_;
  std::optional<QDateTime> createdAt_;
  std::optional<QDateTime> expiresAt_;
};
