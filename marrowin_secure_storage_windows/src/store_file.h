#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

// The store file's map: a JSON object whose members are all strings, in
// file order.
using StoreMap = nlohmann::ordered_json;

// A missing, non-UTF-8, non-JSON or non-object file is an empty map, and
// members whose value is not a string are left out; other errors throw.
StoreMap loadStoreFile(const std::filesystem::path& path);

// Creates the folder, then replaces the file atomically with the compact
// JSON text of the map.
void saveStoreFile(const std::filesystem::path& path, const StoreMap& map);

bool isUtf8(const std::string& text);
