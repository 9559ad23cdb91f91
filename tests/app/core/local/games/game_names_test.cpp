/*
 * Checks two pure text functions with tables of input and expected output: one maps a game title
 * to a catalog id, the other turns a program path into a readable name. The last test covers the
 * length limit with characters that take two UTF-16 units.
 */
#include <gtest/gtest.h>

#include "core/local/games/catalog_id_for_name.h"
#include "core/local/games/program_display_name.h"

namespace {

// Matching ignores letter case. Age of Empires IV contains neither the "II" nor the "2" form, so
// it gets no id.
TEST(CatalogIdForName, FirstMatchingSubstringWins) {
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"Valheim", "valheim"},
      {"tModLoader for Terraria", "terraria"},
      {"Age of Empires II: Definitive Edition", "aoe2"},
      {"AGE OF EMPIRES III", "aoe2"},  // a later title contains the same words
      {"Age of Empires 2 HD", "aoe2"},
      {"Factorio: Space Age", "factorio"},
      {"Stardew Valley", "stardew-valley"},
      {"Minecraft Java Edition", "minecraft-java"},
      {"Minecraft Launcher", std::nullopt},
      {"Valheim vs Terraria", "valheim"},
      {"Age of Empires IV", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(catalogIdForName(name), id) << name;
}

TEST(ProgramDisplayName, ReadableNameFromAProgramPath) {
  // Only the first letter of each word changes, so iPhone becomes IPhone. A path ending in a
  // separator has no file name and gives empty text.
  const std::pair<QString, QString> cases[] = {
      {"C:\\Games\\my_cool-game.exe", "My Cool Game"},
      {"/opt/games/Factorio.v1.1.exe", "Factorio V1 1"},
      {"D:/Mixed\\path/stardew valley.EXE", "Stardew Valley"},
      {"C:\\Tools\\launcher", "Launcher"},
      {"__under__score--.exe", "Under Score"},
      {"iPhone.app.exe", "IPhone App"},
      {"C:\\Games\\éclair straße.exe", "Éclair Straße"},
      {"C:\\Games\\", ""},
      {QStringLiteral("C:\\G\\\U00010428bc.exe"), QStringLiteral("\U00010400bc")},
      {"a_very_long_program_name_that_keeps_going_and_going.exe",
       "A Very Long Program Name That Keeps Goin"},
  };
  for (const auto& [path, name] : cases)
    EXPECT_EQ(programDisplayName(path), name) << qPrintable(path);
}

TEST(ProgramDisplayName, CutsAtFortyCodePoints) {
  // Characters outside the BMP count once: 39 letters and one of them fit.
  const QString game = QStringLiteral("\U0001F3AE");
  // Cutting at 40 UTF-16 units would split the last character's surrogate pair.
  EXPECT_EQ(programDisplayName(QString(39, u'a') + game + QStringLiteral("b.exe")),
            "A" + QString(38, u'a') + game);
  // Forty of them are forty characters (eighty UTF-16 units), kept whole.
  QString forty;
  // One more than fits: 82 units go in and 80 come out.
  for (int i = 0; i < 41; ++i) forty += game;
  const QString cut = programDisplayName(forty + QStringLiteral(".exe"));
  EXPECT_EQ(cut, forty.left(80));
  EXPECT_EQ(cut.toUcs4().size(), 40);
}

}  // namespace
