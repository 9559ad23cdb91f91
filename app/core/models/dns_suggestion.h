/*
 * Holds proposed DNS changes as values that fromJson fills and const accessors read. A suggestion
 * owns its diffs, and each diff pairs one field with the texts before and after the change.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

#include "core/models/shown_text.h"
#include "core/models/user_summary.h"
#include "core/models/wire_enum.h"

enum class DnsField { magicDns, nameservers, searchDomains, split };

template <>
struct WireEnum<DnsField> {
  static constexpr std::string_view type = "DnsField";
  // Kept in the order of the enumerators, so names[2], "searchDomains", stands for
  // DnsField::searchDomains; a new field needs its name at the same position.
  static constexpr std::string_view names[] = {"magicDns", "nameservers", "searchDomains", "split"};
};

// One field that a suggestion would change.
class DnsDiff {
 public:
  DnsDiff() = default;
  static DnsDiff fromJson(const nlohmann::json& json);

  DnsField field() const { return field_; }
  const QStringList& before() const { return before_.shown(); }
  const QStringList& after() const { return after_.shown(); }

 private:
  DnsField field_ = DnsField::nameservers;
  ServerTextList before_;
  ServerTextList after_;
};

// DNS settings that a friend proposes.
class DnsSuggestion {
 public:
  DnsSuggestion() = default;
  static DnsSuggestion fromJson(const nlohmann::json& json);

  const QString& id() const { return id_; }
  const UserSummary& from() const { return from_; }
  const std::optional<QDateTime>& createdAt() const { return createdAt_; }
  const QList<DnsDiff>& diff() const { return diff_; }

 private:
  QString id_;
  UserSummary from_;
  // Null when created_at is missing or cannot be parsed as a time.
  std::optional<QDateTime> createdAt_;
  QList<DnsDiff> diff_;
};
