/*
 * Holds the DNS settings between a read from the server and the write that returns them.
 * `DnsConfig` owns a list of `SplitDns` entries, and its `toJson` calls theirs. No method changes
 * a field in place; an edit goes through `copyWith` or a constructor and gives a new record.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include "core/models/shown_text.h"

#include <optional>

// Name servers for one domain.
class SplitDns {
 public:
  SplitDns() = default;
  SplitDns(QString domain, QStringList nameservers)
      : domain_(std::move(domain)), nameservers_(std::move(nameservers)) {}
  static SplitDns fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;

  // Gives the text for display; `toJson` reads `whole()` from the same field instead.
  const QString& domain() const { return domain_.shown(); }
  const QStringList& nameservers() const { return nameservers_.shown(); }

 private:
  ServerText domain_;
  ServerTextList nameservers_;
};

// The user's mesh DNS settings; read from the server and sent back by PUT /dns.
class DnsConfig {
 public:
  DnsConfig() = default;
  DnsConfig(bool magicDns, QStringList nameservers, QStringList searchDomains,
            QList<SplitDns> split)
      : magicDns_(magicDns),
        nameservers_(std::move(nameservers)),
        searchDomains_(std::move(searchDomains)),
        split_(std::move(split)) {}
  static DnsConfig fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;

  // Mesh names resolve.
  bool magicDns() const { return magicDns_; }
  const QStringList& nameservers() const { return nameservers_.shown(); }
  const QStringList& searchDomains() const { return searchDomains_.shown(); }
  // `copyWith` cannot replace this list; to change it, build a new `DnsConfig` with the
  // four-argument constructor.
  const QList<SplitDns>& split() const { return split_; }

  // A copy with the given fields replaced; `split` always stays.
  DnsConfig copyWith(std::optional<bool> magicDns = std::nullopt,
                     std::optional<QStringList> nameservers = std::nullopt,
                     std::optional<QStringList> searchDomains = std::nullopt) const;

 private:
  // Starts as true, the same value `fromJson` passes as its fallback.
  bool magicDns_ = true;
  ServerTextList nameservers_;
  ServerTextList searchDomains_;
  QList<SplitDns> split_;
};
