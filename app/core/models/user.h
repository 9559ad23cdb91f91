/*
 * Describes the signed-in account and can reduce it to the UserSummary that other records use. The
 * rule for which name to show lives in UserSummary alone; name() here goes through it.
 */
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/shown_text.h"
#include "core/models/user_summary.h"
#include "core/models/wire_enum.h"

// The order must match the names below, where a role is found by its position.
enum class UserRole { owner, admin, member };

template <>
struct WireEnum<UserRole> {
  static constexpr std::string_view type = "UserRole";
  static constexpr std::string_view names[] = {"owner", "admin", "member"};
};

// The signed-in account.
class User {
 public:
  User() = default;
  static User fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const QString& username() const { return username_.shown(); }
  const QString& displayName() const { return displayName_.shown(); }
  int avatar() const { return avatar_; }
  const QString& email() const { return email_.shown(); }
  UserRole role() const { return role_; }
  bool hasPassword() const { return hasPassword_; }
  std::optional<QString> googleEmail() const { return shown(googleEmail_); }

  UserSummary summary() const {
    // Passes the whole texts, so the summary derives its own shown forms and keeps the originals.
    // The avatar is already 0 to 7, and the constructor's mask leaves it as it is.
    return UserSummary(id_, username_.whole(), displayName_.whole(), avatar_);
  }
  // Returns a copy because the summary is a temporary; a reference into it would dangle.
  QString name() const { return summary().name(); }

 private:
  QString id_;
  ServerText username_;
  ServerText displayName_;
  int avatar_ = 0;
  ServerText email_;
  UserRole role_ = UserRole::member;
  bool hasPassword_ = true;
  std::optional<ServerText> googleEmail_;
};
