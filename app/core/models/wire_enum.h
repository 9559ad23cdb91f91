#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// The wire rule for enums: a value is written as its declared name and read
// from its name or its snake_case form, with "-" accepted for "_". Reading is
// case-sensitive; anything else gives the caller's fallback.
//
// Each enum of the records specialises WireEnum with its type name and its
// value names in declaration order (the enumerators are 0..N-1).
template <typename E>
struct WireEnum;

// Position of the first name that `value` spells, or none.
std::optional<std::size_t> wireIndexOf(std::span<const std::string_view> names,
                                       const nlohmann::json& value);

// Whether `text` spells `name` (exactly, or camelCase turned into snake_case).
bool wireNameMatches(std::string_view name, std::string_view text);

template <typename E>
E enumFrom(const nlohmann::json& value, E fallback) {
  const auto index = wireIndexOf(WireEnum<E>::names, value);
  return index ? static_cast<E>(*index) : fallback;
}

template <typename E>
std::string_view enumWireName(E value) {
  return WireEnum<E>::names[static_cast<std::size_t>(value)];
}

// The declared name, as written to the wire ("tcp").
template <typename E>
QString enumName(E value) {
  const auto name = enumWireName(value);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The diagnostic text form, as in "PortProto.tcp".
template <typename E>
QString enumText(E value) {
  return QString::fromLatin1(WireEnum<E>::type.data(),
                             static_cast<qsizetype>(WireEnum<E>::type.size())) +
         QLatin1Char('.') + enumName(value);
}
