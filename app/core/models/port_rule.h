#pragma once

#include <QHash>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

#include "core/models/shown_text.h"
#include "core/models/wire_enum.h"

enum class PortProto { tcp, udp, any };

template <>
struct WireEnum<PortProto> {
  static constexpr std::string_view type = "PortProto";
  static constexpr std::string_view names[] = {"tcp", "udp", "any"};
};

// One port or port range of a share, a game profile or a room. Equal when
// protocol and range are; the label does not count.
class PortRule {
 public:
  PortRule() = default;
  PortRule(PortProto proto, qint64 from, qint64 to, std::optional<QString> label = std::nullopt)
      : proto_(proto), from_(from), to_(to), label_(std::move(label)) {}
  static PortRule fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;

  PortProto proto() const { return proto_; }
  qint64 from() const { return from_; }
  qint64 to() const { return to_; }
  std::optional<QString> label() const { return shown(label_); }

  // "80", or a range joined by an en dash: "27015–27030".
  QString portText() const;
  // portText, with "/tcp" or "/udp" unless the protocol is any.
  QString display() const;

  friend bool operator==(const PortRule& a, const PortRule& b) {
    return a.proto_ == b.proto_ && a.from_ == b.from_ && a.to_ == b.to_;
  }

 private:
  PortProto proto_ = PortProto::tcp;
  qint64 from_ = 0;
  qint64 to_ = 0;
  std::optional<ServerText> label_;
};

inline size_t qHash(const PortRule& rule, size_t seed = 0) {
  return qHashMulti(seed, static_cast<int>(rule.proto()), rule.from(), rule.to());
}

template <>
struct std::hash<PortRule> {
  size_t operator()(const PortRule& rule) const noexcept { return qHash(rule); }
};
