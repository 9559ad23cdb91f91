#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

// A part smaller than this is not worth a thread: parsing it takes a few
// milliseconds.
inline constexpr std::size_t kJsonBytesPerPart = 256 * 1024;

// How a piece of the text is parsed: as nlohmann::json::parse does it with
// exceptions off, or with whatever the caller does to the text first; a
// discarded value when it does not parse. It runs on several threads.
using ParseJsonPiece = std::function<nlohmann::json(std::string_view)>;

// Parses on several threads a large JSON object whose bulk is one array
// member, as an account's device list is: the array's elements in parts
// of about `bytesPerPart` or more, and the rest of the object alone, each
// through `parse`, put together into the value that `parse` gives for the
// whole text. nullopt when the text is under four parts, not of that
// shape, or a part of it does not parse: the caller then parses it whole,
// which also finds what is wrong with it.
std::optional<nlohmann::json> parseInParts(std::string_view text, const ParseJsonPiece& parse,
                                           std::size_t bytesPerPart = kJsonBytesPerPart);
