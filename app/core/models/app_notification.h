#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

#include "core/models/shown_text.h"
#include "core/models/user_summary.h"
#include "core/models/wire_enum.h"

enum class NotificationKind {
  shareBundle,
  shareRevoked,
  shareExpired,
  capReached,
  friendRequest,
  friendAccepted,
  roomInvite,
  dnsSuggestion,
  other
};

template <>
struct WireEnum<NotificationKind> {
  static constexpr std::string_view type = "NotificationKind";
  static constexpr std::string_view names[] = {"shareBundle", "shareRevoked",  "shareExpired",
                                               "capReached",  "friendRequest", "friendAccepted",
                                               "roomInvite",  "dnsSuggestion", "other"};
};

class AppNotification {
 public:
  AppNotification() = default;
  static AppNotification fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  NotificationKind kind() const { return kind_; }
  const QString& title() const { return title_.shown(); }
  const QString& body() const { return body_.shown(); }
  // Kept whole; the notifications panel reads "count" and "room_name".
  const nlohmann::json& data() const { return *data_; }
  bool read() const { return read_; }
  const std::optional<QDateTime>& createdAt() const { return createdAt_; }

  // The user under "from" in `data`, when that is an object.
  const std::optional<UserSummary>& from() const { return from_; }

  // The same notification with only `read` changed.
  AppNotification withRead(bool read) const;

 private:
  QString id_;
  NotificationKind kind_ = NotificationKind::other;
  ServerText title_;
  ServerText body_;
  // Shared, never changed: copying a record must not copy a JSON tree, whose
  // copy recurses as deep as the server nested it.
  std::shared_ptr<const nlohmann::json> data_ = emptyData();
  bool read_ = false;
  std::optional<QDateTime> createdAt_;
  std::optional<UserSummary> from_;

  static std::shared_ptr<const nlohmann::json> emptyData();
};

// GET /notifications.
class NotificationsResult {
 public:
  NotificationsResult() = default;
  NotificationsResult(QList<AppNotification> notifications, qint64 unread)
      : notifications_(std::move(notifications)), unread_(unread) {}
  static NotificationsResult fromJson(const nlohmann::json& json);

  const QList<AppNotification>& notifications() const { return notifications_; }
  // The server's count of unread notifications.
  qint64 unread() const { return unread_; }

 private:
  QList<AppNotification> notifications_;
  qint64 unread_ = 0;
};
