/*
 * Maps a game's display name to a catalogue id by looking for known fragments in its lower-cased
 * form.
 */
#include "core/local/games/catalog_id_for_name.h"

std::optional<QString> catalogIdForName(const QString& name) {
  const QString lower = name.toLower();
  struct Rule {
    const char16_t* needle;
    const char* id;
  };
  static constexpr Rule kRules[] = {
      {u"valheim", "valheim"},        {u"terraria", "terraria"},
      {u"age of empires ii", "aoe2"}, {u"age of empires 2", "aoe2"},
      {u"factorio", "factorio"},      {u"stardew valley", "stardew-valley"},
  };
  for (const Rule& rule : kRules) {
    if (lower.contains(QStringView(rule.needle))) return QString::fromLatin1(rule.id);
  }
  // Needs both words, in either order: "Minecraft: Java Edition" matches, plain "Minecraft" gives
  // none.
  if (lower.contains(u"minecraft") && lower.contains(u"java")) {
    return QStringLiteral("minecraft-java");
  }
  return std::nullopt;
}
