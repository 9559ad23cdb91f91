#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/models/in_parts.h"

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

// Reads each object element of an array with `read`, in order; other
// elements are skipped, and a non-array gives an empty list. A list of
// thousands (an account's devices) is read in parts on several threads,
// so `read` must be safe to run on several at once, as the readers here
// are.
template <typename Reader>
auto asList(const nlohmann::json& value, Reader&& read)
    -> QList<std::decay_t<std::invoke_result_t<Reader, const nlohmann::json&>>> {
  using List = QList<std::decay_t<std::invoke_result_t<Reader, const nlohmann::json&>>>;
  List out;
  if (!value.is_array()) return out;
  const auto& elements = value.get_ref<const nlohmann::json::array_t&>();
  const auto readSpan = [&elements, &read](std::size_t begin, std::size_t end, List& into) {
    into.reserve(static_cast<qsizetype>(end - begin));
    for (std::size_t i = begin; i < end; ++i) {
      if (elements[i].is_object()) into.push_back(read(elements[i]));
    }
  };
  // Reading a record costs some microseconds; a part of fewer than this
  // many is not worth a thread.
  constexpr std::size_t kPerPart = 1024;
  const auto parts = elements.size() < 2 * kPerPart
                         ? qsizetype(1)
                         : static_cast<qsizetype>(std::min<std::size_t>(
                               static_cast<std::size_t>(QThread::idealThreadCount()),
                               elements.size() / kPerPart));
  if (parts < 2) {
    readSpan(0, elements.size(), out);
    return out;
  }
  std::vector<List> chunks(static_cast<std::size_t>(parts));
  const auto first = [&](qsizetype part) {
    return elements.size() * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
  };
  runInParts(parts, [&](qsizetype part) {
    readSpan(first(part), first(part + 1), chunks[static_cast<std::size_t>(part)]);
  });
  out.reserve(static_cast<qsizetype>(elements.size()));
  for (List& chunk : chunks) out.append(std::move(chunk));
  return out;
}

// Copies a JSON value without recursion, so that a deeply nested value
// kept from the server cannot exhaust the stack.
nlohmann::json deepCopy(const nlohmann::json& value);
