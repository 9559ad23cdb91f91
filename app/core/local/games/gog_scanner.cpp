/*
 * Asks the registry tool for a recursive listing of GOG's keys and folds the text into games, one
 * key block at a time. A key line closes the block before it, value lines fill in the name and
 * program, and the end of the text closes the last block.
 */
#include "core/local/games/gog_scanner.h"

#include <QRegularExpression>

#include "core/local/games/catalog_id_for_name.h"

QList<InstalledGame> parseGogRegistry(const QString& output) {
  static const QRegularExpression kValue(QStringLiteral("^\\s+(\\S+)\\s+REG_SZ\\s+(.*)$"));
  QList<InstalledGame> games;
  QString name;
  QString program;
  const auto complete = [&] {
    // A block without a gameName adds no game, but both fields are still cleared so its exe cannot
    // leak into the next one.
    if (!name.isEmpty()) {
      games.append(InstalledGame(name, QStringLiteral("gog"), catalogIdForName(name),
                                 program.isEmpty() ? std::nullopt : std::optional(program)));
    }
    name.clear();
    program.clear();
  };
  for (QString line : output.split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.startsWith(u"HKEY_")) {
      complete();
      continue;
    }
    const QRegularExpressionMatch m = kValue.match(line);
    if (!m.hasMatch()) continue;
    if (m.captured(1) == u"gameName") name = m.captured(2).trimmed();
    if (m.captured(1) == u"exe") program = m.captured(2).trimmed();
  }
  complete();
  return games;
}

QList<InstalledGame> scanGogGames(const GameScanContext& context) {
  if (!context.platform.hasRegistry()) return {};
  const GameProcessResult reg = context.processes->run(
      context.registryTool(),
      {QStringLiteral("query"), QStringLiteral("HKLM\\SOFTWARE\\WOW6432Node\\GOG.com\\Games"),
       QStringLiteral("/s")});
  // A failed query counts as no games, not as an error.
  if (reg.exitCode != 0) return {};
  return parseGogRegistry(reg.standardOutput);
}
