/*
 * Checks which folder is chosen for the data file and the key file, using a map in place of the
 * real environment so that each case is independent of the machine.
 */
#include "marrowin_secure_storage_windows/store_location.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// The lambda holds its own copy of the map, so the lookup stays valid after the argument is gone.
// A name not in the map gives nullopt, as for an unset variable.
EnvLookup envOf(std::map<std::string, std::string> vars) {
  return [vars](std::string_view name) -> std::optional<std::filesystem::path> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return std::filesystem::path(it->second);
  };
}
}  // namespace

TEST(SecureStorageLocation, FolderChoice) {
  const std::filesystem::path temp = "tmp";
  const std::filesystem::path tail = std::filesystem::path("Marrowin") / "secure_storage.json";
  struct Case {
    std::map<std::string, std::string> env;
    std::filesystem::path folder;
  };
  // Each case drops the winner of the one before: APPDATA, then LOCALAPPDATA, then off Windows
  // XDG_CONFIG_HOME and HOME/.config, and last the temp folder.
  const Case cases[] = {
      {{{"APPDATA", "roaming"}, {"LOCALAPPDATA", "local"}, {"XDG_CONFIG_HOME", "xdg"}}, "roaming"},
      {{{"LOCALAPPDATA", "local"}, {"XDG_CONFIG_HOME", "xdg"}}, "local"},
#ifdef _WIN32
      {{{"XDG_CONFIG_HOME", "xdg"}, {"HOME", "home"}}, temp},
#else
      {{{"XDG_CONFIG_HOME", "xdg"}, {"HOME", "home"}}, "xdg"},
      {{{"HOME", "home"}}, std::filesystem::path("home") / ".config"},
#endif
      {{}, temp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(secureStoragePath(envOf(c.env), temp), c.folder / tail);
  }
}

TEST(SecureStorageLocation, KeyBesideTheXdgConfig) {
  const auto tail = std::filesystem::path("Marrowin") / "secure_storage.key";
  EXPECT_EQ(secureStorageKeyPath(envOf({{"XDG_CONFIG_HOME", "xdg"}, {"HOME", "h"}})),
            std::filesystem::path("xdg") / tail);
  EXPECT_EQ(secureStorageKeyPath(envOf({{"HOME", "h"}})),
            std::filesystem::path("h") / ".config" / tail);
  // Unlike the data file, the key has no temp folder to fall back on.
  EXPECT_EQ(secureStorageKeyPath(envOf({})), std::nullopt);
}
