#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

// A part smaller than this is not worth a thread: parsing it takes a few
// milliseconds.
inline constexpr std::size_t kJsonBytesPerPart = 256 * 1024;

// Parses on several threads a large JSON object whose bulk is one array
// member, as an account's device list is: the array's elements in parts
// of about `bytesPerPart` or more, and the rest of the object alone, put
// together into the value that nlohmann::json::parse gives for the whole
// text. nullopt when the text is under four parts, not of that shape, or a
// part of it does not parse: the caller then parses it whole, which also
// finds what is wrong with it.
std::optional<nlohmann::json> parseInParts(std::string_view text,
                                           std::size_t bytesPerPart = kJsonBytesPerPart);
