#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <type_traits>
#include <utility>

// Lenient readers for decoded server JSON. None of them throws: a value of
// the wrong JSON type, a missing key or a number outside the 64-bit range
// gives the fallback.

// The value itself when it is an object, otherwise a shared empty object.
const nlohmann::json& asJson(const nlohmann::json& value);

// The member `key` of an object, or JSON null when the value is no object or
// lacks the key.
const nlohmann::json& member(const nlohmann::json& object, const char* key);

// A JSON number truncated toward zero; anything else (including a number
// that does not fit into 64 bits) gives the fallback.
qint64 asInt(const nlohmann::json& value, qint64 fallback = 0);
std::optional<qint64> asIntOrNull(const nlohmann::json& value);

// Any finite JSON number as a real number, otherwise null.
std::optional<double> asDoubleOrNull(const nlohmann::json& value);

QString asString(const nlohmann::json& value, const QString& fallback = QString());
std::optional<QString> asStringOrNull(const nlohmann::json& value);
bool asBool(const nlohmann::json& value, bool fallback);

// The string elements of an array, in order; other elements are skipped.
QStringList asStringList(const nlohmann::json& value);

// An ISO 8601 date or date-time (a text without offset is local time),
// converted to local time, that is to the system time zone as it was when
// the first time was read; anything else null.
std::optional<QDateTime> asTime(const nlohmann::json& value);

// Reads each object element of an array with `read`; other elements are
// skipped, and a non-array gives an empty list.
template <typename Reader>
auto asList(const nlohmann::json& value, Reader&& read)
    -> QList<std::decay_t<std::invoke_result_t<Reader, const nlohmann::json&>>> {
  QList<std::decay_t<std::invoke_result_t<Reader, const nlohmann::json&>>> out;
  if (!value.is_array()) return out;
  out.reserve(static_cast<qsizetype>(value.size()));
  for (const auto& element : value) {
    if (element.is_object()) out.push_back(read(element));
  }
  return out;
}

// Copies a JSON value without recursion, so that a deeply nested value
// kept from the server cannot exhaust the stack.
nlohmann::json deepCopy(const nlohmann::json& value);
